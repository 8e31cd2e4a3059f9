/*
 * Forwards capture calls to two hooks, testing each first because calling an empty std::function
 * throws.
 */
#include "scene/ScreenCapture.h"

#include "platform/core/Engine.h"

ScreenCapture::ScreenCapture(engine::Engine& engine) : engine_(engine) {}

std::optional<engine::Picture> ScreenCapture::readRenderTarget() const {
    if (!readBack_) {
        return std::nullopt;
    }
    return readBack_();
}

bool ScreenCapture::createImageItem(const std::string& base64Png) const {
    if (createImageItem_) {
        return createImageItem_(base64Png);
    }
    // The size logged counts base64 characters, four for every three bytes of PNG.
    engine_.log().info("CreateImageItem: no native part in this build; took " +
                       std::to_string(base64Png.size()) + " characters of base64 PNG");
    return true;
}
