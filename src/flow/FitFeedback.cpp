#include "flow/FitFeedback.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "data/PlayerSettings.h"
#include "data/PreferenceKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/system/System.h"

namespace {

// Semitones of a major scale's steps above its root.
constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11};

}  // namespace

const engine::FieldTable& FitFeedback::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<FitFeedback>()
            .add("sparkle", &FitFeedback::sparkle)
            .add("sparkCount", &FitFeedback::sparkCount)
            .add("sparkSpeed", &FitFeedback::sparkSpeed)
            .add("sparkLifetime", &FitFeedback::sparkLifetime, engine::Unit::seconds)
            .add("sparkScale", &FitFeedback::sparkScale)
            .add("tickMilliseconds", &FitFeedback::tickMilliseconds)
            .add("fits", &FitFeedback::fits)
            .computed("fittedPitch", [](const FitFeedback& f) { return f.fittedPitch(); })
            .op("newAttempt", &FitFeedback::newAttempt);
    return table;
}

float FitFeedback::pitchOfFit(int fit) {
    const int step = std::max(fit, 0);
    const int semitones = 12 * (step / 7) + kMajorScale[step % 7];
    return std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

void FitFeedback::newAttempt() {
    fits = 0;
}

void FitFeedback::pieceFitted(engine::Object& place) {
    fits += 1;
    if (PlayerSettings::on(engine().prefs(), PreferenceKeys::kVibration)) {
        engine().service<engine::System>().vibrate(tickMilliseconds);
    }
    if (!sparkle) {
        return;
    }
    // The sparks leave evenly round the place, tilted up and a little toward the camera's side of
    // it, each ring of them turned by half a step so no two fly the same way.
    const glm::vec3 at = place.transform().position();
    for (int i = 0; i < sparkCount; ++i) {
        const float around = glm::two_pi<float>() *
                             (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) /
                             static_cast<float>(std::max(sparkCount, 1));
        const float up = (i % 2 == 0) ? 0.35f : 0.8f;
        const glm::vec3 direction = glm::normalize(glm::vec3(std::cos(around), up, std::sin(around)));
        engine::Object& spark = engine().instantiate(*sparkle);
        spark.transform().setPosition(at);
        spark.transform().setLocalScale(sparkScale);
        spark.setActive(true);
        sparks_.push_back({engine::refTo(&spark), direction * sparkSpeed, 0.0f});
    }
}

void FitFeedback::update() {
    const float dt = engine().time().deltaTime;
    for (Spark& s : sparks_) {
        engine::Object* spark = s.object.get();
        if (!spark) {
            continue;
        }
        s.age += dt;
        if (s.age >= sparkLifetime) {
            engine().destroy(*spark);
            continue;
        }
        // They slow as they go and shrink to nothing, so the burst reads as one quick flash.
        const float left = 1.0f - s.age / sparkLifetime;
        spark->transform().setPosition(spark->transform().position() + s.velocity * (dt * left));
        spark->transform().setLocalScale(sparkScale * left);
    }
    std::erase_if(sparks_, [this](const Spark& s) { return !s.object || s.age >= sparkLifetime; });
}
