/*
 * Shows a refused piece by flashing and shaking it, raising the fault label and, if the setting
 * allows, vibrating. pieceRefused records the piece's rotation and materials in a flash, and
 * update ages each flash every frame, drawing it through show until end gives the recorded look
 * back. The record must be taken before the first show, as show changes both the materials and the
 * rotation.
 */
#include "flow/FaultFeedback.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "data/PlayerSettings.h"
#include "data/PreferenceKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/system/System.h"
#include "platform/ui/Label.h"

const engine::FieldTable& FaultFeedback::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<FaultFeedback>()
            .add("faultCount", &FaultFeedback::faultCount)
            .add("flashColor", &FaultFeedback::flashColor)
            .add("flashTime", &FaultFeedback::flashTime, engine::Unit::seconds)
            .add("shakeAngle", &FaultFeedback::shakeAngle, engine::Unit::degrees)
            .add("shakeFrequency", &FaultFeedback::shakeFrequency)
            .add("buzzMilliseconds", &FaultFeedback::buzzMilliseconds)
            .add("faults", &FaultFeedback::faults)
            .op("newAttempt", &FaultFeedback::newAttempt);
    return table;
}

std::string FaultFeedback::countText(int faults) {
    return "\u00d7 " + std::to_string(faults);
}

float FaultFeedback::flashStrength(float age, float length) {
    // A length of zero or less returns here, which also keeps the division below from having a
    // zero divisor.
    if (length <= 0.0f || age >= length) {
        return 0.0f;
    }
    // Full red for the first third, so it is seen even in a glance, then fading out.
    const float hold = length / 3.0f;
    // With a length of 0.9 the hold lasts 0.3, so an age of 0.6 gives 1 - 0.3 / 0.6 = 0.5.
    return age <= hold ? 1.0f : 1.0f - (age - hold) / (length - hold);
}

void FaultFeedback::start() {
    showCount();
}

// Flashes already running are left alone and play out in update.
void FaultFeedback::newAttempt() {
    faults = 0;
    showCount();
}

void FaultFeedback::pieceRefused(engine::Object& piece) {
    faults += 1;
    showCount();

    // A piece refused again while still red starts its flash over, from its own look.
    auto same = std::find_if(flashes_.begin(), flashes_.end(),
                             [&piece](const Flash& f) { return f.piece.get() == &piece; });
    if (same != flashes_.end()) {
        // Only the age is reset. Recording the piece again now would take the red material and the
        // tilted rotation for its own.
        same->age = 0.0f;
    } else {
        Flash flash;
        flash.piece = engine::refTo(&piece);
        flash.rotation = piece.transform().localRotation();
        paint(flash, piece);
        flashes_.push_back(std::move(flash));
        // push_back may move the vector's storage, so the iterator is taken anew.
        same = flashes_.end() - 1;
    }
    same->shakes = !PlayerSettings::on(engine().prefs(), PreferenceKeys::kReducedMotion);
    show(*same, 1.0f, flashColor, 0.0f);

    if (PlayerSettings::on(engine().prefs(), PreferenceKeys::kVibration)) {
        engine().service<engine::System>().vibrate(buzzMilliseconds);
    }
}

void FaultFeedback::update() {
    const float dt = engine().time().deltaTime;
    for (Flash& flash : flashes_) {
        flash.age += dt;
        const float strength = flashStrength(flash.age, flashTime);
        // The shake dies away with the red, so the piece settles where it stands.
        const float angle =
            flash.shakes ? shakeAngle * strength * std::sin(glm::two_pi<float>() * shakeFrequency * flash.age)
                         : 0.0f;
        if (strength > 0.0f) {
            show(flash, strength, flashColor, angle);
        } else {
            end(flash);
        }
    }
    // Uses the same age limit at which flashStrength reaches zero, so a flash is dropped in the
    // frame that ended it. A flash whose piece no longer exists goes as well.
    std::erase_if(flashes_, [this](const Flash& f) { return !f.piece || f.age >= flashTime; });
}

void FaultFeedback::paint(Flash& flash, engine::Object& object) {
    if (auto* renderer = object.getComponent<engine::Renderer>(); renderer && renderer->sharedMaterial()) {
        flash.painted.push_back(
            {engine::refTo(renderer), renderer->sharedMaterial(), renderer->sharedMaterial()->clone()});
    }
    for (const auto& child : object.children()) {
        paint(flash, *child);
    }
}

void FaultFeedback::show(Flash& flash, float strength, engine::Color red, float angle) {
    for (Flash::Painted& p : flash.painted) {
        if (!p.renderer) {
            continue;
        }
        // The blend starts from the untouched material every time, so it does not build up over
        // frames: a channel of 0.2 going to 1.0 at strength 0.5 is 0.6.
        const engine::Color own = p.own->color(engine::Material::kBaseColor);
        engine::Color c = own + (red - own) * strength;
        c.w = own.w;  // a see-through piece stays as see-through
        p.flash->setColor(engine::Material::kBaseColor, c);
        p.renderer->setMaterial(p.flash);
    }
    if (engine::Object* piece = flash.piece.get()) {
        // Built from the recorded rotation, not the current one, so the swings cannot add up to a
        // drift. Multiplied on the right, the turn is about the piece's own upright axis.
        piece->transform().setLocalRotation(flash.rotation *
                                            glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

void FaultFeedback::end(Flash& flash) {
    for (Flash::Painted& p : flash.painted) {
        if (p.renderer) {
            p.renderer->setMaterial(p.own);
        }
    }
    if (engine::Object* piece = flash.piece.get()) {
        piece->transform().setLocalRotation(flash.rotation);
    }
}

void FaultFeedback::showCount() {
    engine::setText(faultCount, countText(faults));
}
