#include "scene/RoomPhoto.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/system/System.h"
#include "scene/PicRenderTexture.h"

const engine::FieldTable& RoomPhoto::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<RoomPhoto>()
            .ref("captureTemplate", &RoomPhoto::captureTemplate, engine::Required::yes)
            .op("TakePhoto", &RoomPhoto::TakePhoto);
    return table;
}

void RoomPhoto::TakePhoto() {
    if (!captureTemplate) {
        engine().log().error("RoomPhoto: 'captureTemplate' is not set");
        return;
    }
    engine::Object& copy = engine().instantiate(*captureTemplate);
    copy.setActive(true);
    auto* capture = copy.getComponent<PicRenderTexture>();
    if (!capture) {
        engine().log().error("RoomPhoto: the capture template '" + captureTemplate->name() +
                             "' has no PicRenderTexture");
        engine().destroy(copy);
        return;
    }
    captures_.push_back({engine::refTo(capture), Stage::placed});
}

// A capture's start step clears any request made before it, so the request waits for a frame after
// the one it was placed in: by then its start has run.
void RoomPhoto::lateUpdate() {
    for (Capture& c : captures_) {
        if (c.stage == Stage::placed) {
            c.stage = Stage::started;
        }
    }
}

void RoomPhoto::update() {
    for (Capture& c : captures_) {
        PicRenderTexture* capture = c.capture.get();
        if (!capture) {
            continue;
        }
        if (c.stage == Stage::started) {
            capture->save_picture = true;
            c.stage = Stage::asked;
        } else if (c.stage == Stage::asked && capture->pictureMade()) {
            // Where files stay in the data folder, this only says where the photo is.
            if (const auto offered =
                    engine().service<engine::System>().offerFile(capture->outputPath(), kOfferedName)) {
                engine().log().info("photo saved: " + *offered);
            }
            engine().destroy(capture->object());
            c.capture.reset();
        }
    }
    std::erase_if(captures_, [](const Capture& c) { return !c.capture; });
}
