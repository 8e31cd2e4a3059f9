#include "scene/PicRenderTexture.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/encoding/Base64.h"
#include "platform/encoding/Picture.h"
#include "platform/encoding/Png.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"
#include "scene/ScreenCapture.h"

const engine::FieldTable& PicRenderTexture::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<PicRenderTexture>()
                                                .add("tex_", &PicRenderTexture::tex_)
                                                .add("save_picture", &PicRenderTexture::save_picture)
                                                .add("pictureCreate", &PicRenderTexture::pictureCreate);
    return table;
}

// A request left over from before the scene started is not the player's: it is dropped.
void PicRenderTexture::start() {
    save_picture = false;
    pictureCreate = false;
}

void PicRenderTexture::update() {
    if (!save_picture || pictureCreate || captureWaiting_) {
        return;
    }
    // The capture reads this frame once it is drawn, so nothing is drawn twice for it. A failed
    // capture leaves the request set, so it is tried again next frame.
    captureWaiting_ = true;
    engine().afterDrawing([self = engine::refTo(this)] {
        if (!self) {
            return;
        }
        self->captureWaiting_ = false;
        if (self->save_picture && !self->pictureCreate && self->SaveTexture()) {
            self->save_picture = false;
            self->pictureCreate = true;
        }
    });
}

std::optional<RgbPicture> PicRenderTexture::toTexture2D(engine::Engine& engine,
                                                        const std::shared_ptr<engine::Texture>& texture) {
    (void)texture;
    const auto frame = engine.service<ScreenCapture>().readRenderTarget();
    if (!frame) {
        return std::nullopt;
    }
    // A screen of another size or shape fills as much of the picture as its shape allows, centred; the
    // bars beside it show the room's background, as the screen would around a smaller room.
    const engine::Camera* camera = engine.find<engine::Camera>();
    const engine::Color background =
        camera && camera->enabled() ? camera->backgroundColor : engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::u8vec3 margin(glm::round(glm::clamp(glm::vec3(background), 0.0f, 1.0f) * 255.0f));
    return RgbPicture{kWidth, kHeight, engine::fitToRgb(*frame, kWidth, kHeight, margin)};
}

std::filesystem::path PicRenderTexture::outputPath() const {
    return engine().files().appDataDir() / kFile;
}

bool PicRenderTexture::SaveTexture() {
    const auto picture = toTexture2D(engine(), tex_);
    if (!picture) {
        reportFailure("no frame to read");
        return false;
    }
    const auto png = engine::encodePng(picture->width, picture->height, engine::PixelFormat::Rgb8,
                                       picture->rgb, engine().log());
    if (!png) {
        reportFailure("PNG encoding failed");
        return false;
    }
    if (!engine().service<ScreenCapture>().createImageItem(engine::base64Encode(*png))) {
        reportFailure("CreateImageItem failed");
        return false;
    }
    return SaveImageFolder(*png);
}

bool PicRenderTexture::SaveImageFolder(std::span<const std::uint8_t> png) {
    if (engine().files().appDataDir().empty()) {
        // Without it the file would land wherever the process happens to run.
        reportFailure("the app has no data folder");
        return false;
    }
    if (!engine().files().writeAtomically(outputPath(), png)) {
        reportFailure("cannot write " + outputPath().string());
        return false;
    }
    failureReported_ = false;
    return true;
}

void PicRenderTexture::reportFailure(const std::string& why) {
    if (!failureReported_) {
        engine().log().error("PicRenderTexture at '" + object().path() + "': capture failed: " + why +
                             "; trying again every frame");
        failureReported_ = true;
    }
}
