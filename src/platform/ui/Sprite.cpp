#include "platform/ui/Sprite.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

constexpr float kPixelsPerUnit = 100.0f;

bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Sprite::Sprite(Key, std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit,
               std::string assetPath)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      assetPath_(std::move(assetPath)) {}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                       float pixelsPerUnit) {
    if (!texture || !finite(rect.min) || !finite(rect.size) || !finite(pivot) || !(pixelsPerUnit > 0.0f)) {
        return nullptr;
    }
    const glm::vec2 picture(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    const bool inside =
        rect.min.x >= 0.0f && rect.min.y >= 0.0f && rect.max().x <= picture.x && rect.max().y <= picture.y;
    if (!inside || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return nullptr;
    }
    return std::make_shared<Sprite>(Key{}, std::move(texture), rect, pivot, pixelsPerUnit, std::string{});
}

std::shared_ptr<Sprite> Sprite::load(Engine& engine, const std::string& path) {
    std::shared_ptr<Texture> texture = engine.loadAsset<Texture>(path);
    if (!texture) {
        return nullptr;
    }
    const Rect whole{{0.0f, 0.0f},
                     {static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
    return std::make_shared<Sprite>(Key{}, std::move(texture), whole, glm::vec2{0.5f, 0.5f}, kPixelsPerUnit,
                                    path);
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture, glm::vec2 pivot,
                                      float pixelsPerUnit) {
    if (!texture || !finite(pivot) || !(pixelsPerUnit > 0.0f)) {
        return nullptr;
    }
    auto sprite =
        std::make_shared<Sprite>(Key{}, std::move(texture), Rect{}, pivot, pixelsPerUnit, std::string{});
    sprite->whole_ = true;
    return sprite;
}

Rect Sprite::rect() const {
    if (whole_) {
        return {{0.0f, 0.0f},
                {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())}};
    }
    return rect_;
}

Rect Sprite::uv() const {
    const glm::vec2 picture(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
    const Rect area = rect();
    return {area.min / picture, area.size / picture};
}

}  // namespace engine
