#include "app/ToyPreview.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "app/ToyDigest.h"
#include "board/ContainerController.h"
#include "data/SceneTags.h"
#include "flow/GameController.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraTracker.h"
#include "platform/ui/Label.h"

namespace {

constexpr float kDegreesPerPixel = 0.3f;
constexpr float kZoomPerNotch = 0.9f;  // each turn of the wheel away from the player
constexpr float kLowestPitch = -20.0f;
constexpr float kHighestPitch = 85.0f;
constexpr float kNearest = 4.0f;
constexpr float kFarthest = 400.0f;

}  // namespace

const engine::FieldTable& ToyPreview::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<ToyPreview>()
                                                .add("toy", &ToyPreview::toy)
                                                .add("message", &ToyPreview::message);
    return table;
}

void ToyPreview::start() {
    engine::Engine& game = engine();
    // The toy as it was loaded at the start is the one to compare with.
    digest_ = ToyDigest::of(game, toy).value_or("");
    nextCheck_ = game.time().realtimeSinceStartup + kCheckEvery;
    if (engine::Object* panel = game.instantiateModel("ui", kMessageModel)) {
        messagePanel_ = engine::refTo(panel);
        if (engine::Object* text = game.findByPath(std::string(kMessageModel) + "/Panel/Text")) {
            messageLabel_ = engine::refTo(text->getComponent<engine::Label>());
        }
    }
    engine::Object& camera = game.createObject("PreviewOrbitCamera");
    camera.setActive(false);
    orbitCamera_ = engine::refTo(&camera.addComponent<engine::VirtualCamera>());
}

void ToyPreview::update() {
    if (engine().time().realtimeSinceStartup >= nextCheck_) {
        nextCheck_ = engine().time().realtimeSinceStartup + kCheckEvery;
        checkFiles();
    }
    orbit();
}

void ToyPreview::checkFiles() {
    // The digest reads the files whole: a save that keeps a file's time and size still shows. A file
    // that cannot be read (half written, or gone) gives none, and the load says why.
    const std::string now = ToyDigest::of(engine(), toy).value_or("unreadable");
    if (now != digest_) {
        digest_ = now;
        reload();
    }
}

void ToyPreview::reload() {
    engine::Engine& game = engine();
    // What the toy holds stays in the cache while the old toy holds it: read everything anew.
    game.forgetCachedAssets();
    const std::size_t before = game.log().pending().size();
    std::optional<engine::StagedLoad> staged = game.prepareModel(KnotMenuControl::kModelFolder, toy);
    if (!staged) {
        std::string why;
        const auto& lines = game.log().pending();
        for (std::size_t i = std::min(before, lines.size()); i < lines.size(); ++i) {
            why += (why.empty() ? "" : "\n") + lines[i].text;
        }
        show("The change was refused; the toy stays as it was.\n" +
             (why.empty() ? "Jatekok/" + toy + ".json does not load" : why));
        return;
    }
    // The old toy goes in the frame the new one comes, as a player's switch does: a send under way
    // and a finish still showing belong to the old one.
    if (engine::Object* old = game.findWithTag(SceneTags::kToy)) {
        game.destroy(*old);
    }
    if (auto* controller = game.find<GameController>()) {
        controller->abandonSend();
        controller->stopFinishPresentation();
    }
    game.place(std::move(*staged));
    show("");
}

void ToyPreview::show(std::string text) {
    message = std::move(text);
    engine::setText(messageLabel_, message);
    if (messagePanel_) {
        messagePanel_->setActive(!message.empty());
    }
}

void ToyPreview::orbit() {
    const engine::Input& input = engine().input();
    const glm::vec2 drag = input.secondaryDrag();
    const float wheel = input.wheel();
    engine::VirtualCamera* camera = orbitCamera_.get();
    auto* board = engine().find<ContainerController>();
    engine::Object* focus = board ? board->SecondFocus.get() : nullptr;
    if (!camera || !focus || (!orbiting_ && drag == glm::vec2(0.0f) && wheel == 0.0f)) {
        return;
    }
    const glm::vec3 centre = focus->transform().position();
    auto* real = engine().find<engine::Camera>();
    if (!orbiting_ && real) {
        // The orbit starts from what the player sees.
        const glm::vec3 offset = real->transform().position() - centre;
        distance_ = std::clamp(glm::length(offset), kNearest, kFarthest);
        pitch_ =
            glm::degrees(std::asin(std::clamp(offset.y / std::max(glm::length(offset), 1e-3f), -1.0f, 1.0f)));
        yaw_ = glm::degrees(std::atan2(offset.x, offset.z));
    }
    yaw_ += drag.x * kDegreesPerPixel;
    pitch_ = std::clamp(pitch_ - drag.y * kDegreesPerPixel, kLowestPitch, kHighestPitch);
    distance_ = std::clamp(distance_ * std::pow(kZoomPerNotch, wheel), kNearest, kFarthest);
    const float y = glm::radians(yaw_);
    const float p = glm::radians(pitch_);
    const glm::vec3 direction(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y));
    camera->transform().setPosition(centre + direction * distance_);
    camera->setLookAt(focus);
    camera->aim();
    // The game's own cameras switch on as it plays: the orbit takes the view back from them.
    auto& tracker = engine().service<engine::VirtualCameraTracker>();
    if (tracker.active() != camera) {
        camera->object().setActive(false);
        tracker.refresh();
        camera->object().setActive(true);
    }
    orbiting_ = true;
}
