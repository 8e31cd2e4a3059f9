/*
 * Builds sprites from textures, picture paths or JSON descriptions, and cuts them into the pieces
 * to draw. load() sends a ".json" path to loadDescribed(), which calls load() again for the
 * picture and adds a border to the result. For drawing, slices() pairs areas of the screen with
 * areas of the picture, falling back on uv() when there is no border. Only described sprites get a
 * border, and those have a measured rect_, which slices() relies on.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/storage/Resources.h"

namespace engine {

namespace {

constexpr float kPixelsPerUnit = 100.0f;

bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The length test comes first, since the subtraction would wrap around for a text shorter than the
// ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The border of a sprite description: four numbers, none below 0, leaving the picture's middle.
std::optional<glm::vec4> readBorder(const nlohmann::json& border, glm::vec2 picture, std::string& why) {
    if (!border.is_array() || border.size() != 4 ||
        !std::all_of(border.begin(), border.end(), [](const nlohmann::json& n) { return n.is_number(); })) {
        why = "'border' must be four numbers: left, bottom, right, top";
        return std::nullopt;
    }
    const glm::vec4 b(border[0].get<float>(), border[1].get<float>(), border[2].get<float>(),
                      border[3].get<float>());
    // Opposite borders may just meet: 32 left and 32 right pass on a picture 64 wide, 32 and 33 do
    // not.
    if (!(b.x >= 0.0f && b.y >= 0.0f && b.z >= 0.0f && b.w >= 0.0f) || b.x + b.z > picture.x ||
        b.y + b.w > picture.y) {
        why = "'border' must be at least 0 and leave the picture's middle";
        return std::nullopt;
    }
    return b;
}

}  // namespace

Sprite::Sprite(Key, std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit,
               std::string assetPath, glm::vec4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit),
      assetPath_(std::move(assetPath)),
      border_(border) {}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                       float pixelsPerUnit) {
    // NaN fails every comparison, so the negated test turns away a NaN scale, while finite() keeps
    // NaN and infinity out of the bounds checks below.
    if (!texture || !finite(rect.min) || !finite(rect.size) || !finite(pivot) || !(pixelsPerUnit > 0.0f)) {
        return nullptr;
    }
    // This asks the texture for its size at once, unlike whole(), which puts that off.
    const glm::vec2 picture(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    const bool inside =
        rect.min.x >= 0.0f && rect.min.y >= 0.0f && rect.max().x <= picture.x && rect.max().y <= picture.y;
    if (!inside || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return nullptr;
    }
    return std::make_shared<Sprite>(Key{}, std::move(texture), rect, pivot, pixelsPerUnit, std::string{});
}

std::shared_ptr<Sprite> Sprite::load(Engine& engine, const std::string& path) {
    if (endsWith(path, ".json")) {
        return loadDescribed(engine, path);
    }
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
    // rect_ stays empty in such a sprite, so its area has to be read through rect(), which looks
    // at this flag.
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

std::shared_ptr<Sprite> Sprite::loadDescribed(Engine& engine, const std::string& path) {
    const std::shared_ptr<const nlohmann::json> file = engine.resources().loadJson(path);
    if (!file) {
        return nullptr;
    }
    auto refuse = [&](const std::string& why) -> std::shared_ptr<Sprite> {
        engine.log().error(path + ": " + why);
        return nullptr;
    };
    if (!file->is_object() || !file->contains("picture") || !(*file)["picture"].is_string() ||
        !file->contains("border")) {
        return refuse("a sprite names its 'picture' and gives its 'border'");
    }
    // An unknown key refuses the whole file, so a misspelt optional field is reported rather than
    // quietly replaced by its default.
    for (const auto& [key, value] : file->items()) {
        if (key != "picture" && key != "border" && key != "pixelsPerUnit") {
            return refuse("unknown field '" + key + "'");
        }
    }
    float pixelsPerUnit = kPixelsPerUnit;
    if (file->contains("pixelsPerUnit")) {
        const nlohmann::json& ppu = (*file)["pixelsPerUnit"];
        if (!ppu.is_number() || !(ppu.get<float>() > 0.0f) || !std::isfinite(ppu.get<float>())) {
            return refuse("'pixelsPerUnit' must be a number above 0");
        }
        pixelsPerUnit = ppu.get<float>();
    }
    const std::string picture = (*file)["picture"].get<std::string>();
    // Checked before load() is called, because a description naming itself, or two naming each
    // other, would recurse without end.
    if (endsWith(picture, ".json")) {
        return refuse("its 'picture' must be a picture, not another sprite");
    }
    const std::shared_ptr<Sprite> whole = load(engine, picture);
    if (!whole) {
        return refuse("cannot load its picture");
    }
    std::string why;
    // Reading rect_ directly works here: a picture path takes the branch of load() that measures
    // the texture straight away.
    const std::optional<glm::vec4> border = readBorder((*file)["border"], whole->rect_.size, why);
    if (!border) {
        return refuse(why);
    }
    // The texture, area and pivot come from the picture's sprite, but the path kept is the
    // description's, so the asset path leads back to the border and scale as well.
    return std::make_shared<Sprite>(Key{}, whole->texture_, whole->rect_, whole->pivot_, pixelsPerUnit, path,
                                    *border);
}

std::vector<Sprite::Slice> Sprite::slices(const Rect& screen, float pixelsPerUnit) const {
    // An unbordered sprite goes through uv(), which also handles sprites whose size is asked for
    // late.
    if (border_ == glm::vec4(0.0f)) {
        return {{screen, uv()}};
    }
    // The border as it shows: its units at the screen's scale, all four corners shrunk alike where
    // two of them do not fit across or up.
    glm::vec4 shown = border_ * (pixelsPerUnit / pixelsPerUnit_);
    float fit = 1.0f;
    if (shown.x + shown.z > screen.size.x) {
        fit = std::min(fit, screen.size.x / (shown.x + shown.z));
    }
    if (shown.y + shown.w > screen.size.y) {
        fit = std::min(fit, screen.size.y / (shown.y + shown.w));
    }
    // One factor, the smaller of the two, serves both directions so corners keep their
    // proportions. Two borders of 40 on a rect 60 wide give 60 / 80 = 0.75, so each shows 30.
    shown *= fit;
    const glm::vec2 picture(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
    // Four cut lines per axis bound three columns and three rows. The screen cuts use the scaled
    // border and the picture cuts the original one, so equal indices must mean the same edge in
    // both.
    const float xs[] = {screen.min.x, screen.min.x + shown.x, screen.max().x - shown.z, screen.max().x};
    const float ys[] = {screen.min.y, screen.min.y + shown.y, screen.max().y - shown.w, screen.max().y};
    const float us[] = {rect_.min.x, rect_.min.x + border_.x, rect_.max().x - border_.z, rect_.max().x};
    const float vs[] = {rect_.min.y, rect_.min.y + border_.y, rect_.max().y - border_.w, rect_.max().y};
    std::vector<Slice> out;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect on{{xs[column], ys[row]}, {xs[column + 1] - xs[column], ys[row + 1] - ys[row]}};
            // Drops slices without area: a side with no border, or the middle column once shrunken
            // borders use up the whole width, as 30 + 30 does on 60.
            if (on.size.x <= 0.0f || on.size.y <= 0.0f) {
                continue;
            }
            const glm::vec2 from(us[column], vs[row]);
            const glm::vec2 to(us[column + 1], vs[row + 1]);
            // Picture cuts are in pixels, so both the corner and the extent are divided by the
            // picture's size to get 0..1.
            out.push_back({on, {from / picture, (to - from) / picture}});
        }
    }
    return out;
}

// Divides by the whole texture's size, not the area's: a 64x64 area at (64, 0) of a 256x128
// picture gives min (0.25, 0) and size (0.25, 0.5).
Rect Sprite::uv() const {
    const glm::vec2 picture(static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
    const Rect area = rect();
    return {area.min / picture, area.size / picture};
}

}  // namespace engine
