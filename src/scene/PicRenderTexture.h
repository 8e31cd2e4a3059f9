#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

// A captured picture: 8-bit red, green, blue, rows from the top down, no alpha.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// A one-shot screen capture: when `save_picture` is set from outside (the console or the editor), the
// frame being drawn is captured, once drawn, at the reference size, handed to the app's native part as base64
// PNG and written to a fixed file under the app's data folder. One capture per life of the component.
class PicRenderTexture : public engine::Component {
    ENGINE_COMPONENT(PicRenderTexture)
  public:
    static constexpr int kWidth = 2732;  // the reference screen, whatever the real one is
    static constexpr int kHeight = 2048;
    // Under the app's data folder; fixed, so nothing authored or saved can aim the write elsewhere.
    static constexpr const char* kFile = "MyScripts/SaveTexture/Images/SavedScreen.png";

    static const engine::FieldTable& fields();
    void start() override;
    void update() override;

    // The conversion step: the active render target at the fixed size. A target of another size is
    // scaled to fill it as far as its shape allows, centred, with the camera's background colour in
    // the bars beside it (see fitToRgb). `texture` is not read: the capture always takes what is being
    // drawn. Nothing when there is no frame to read.
    static std::optional<RgbPicture> toTexture2D(engine::Engine& engine,
                                                 const std::shared_ptr<engine::Texture>& texture);

    std::filesystem::path outputPath() const;
    bool pictureMade() const { return pictureCreate; }  // its one picture is written

    std::shared_ptr<engine::Texture> tex_;
    bool save_picture = false;  // the request

  private:
    bool SaveTexture();
    bool SaveImageFolder(std::span<const std::uint8_t> png);
    void reportFailure(const std::string& why);

    bool pictureCreate = false;     // the one capture is made
    bool captureWaiting_ = false;   // asked for, to be made once this frame is drawn
    bool failureReported_ = false;  // a failed request retries every frame; it is logged once
};
