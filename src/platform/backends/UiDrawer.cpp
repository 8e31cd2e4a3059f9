#include "platform/backends/UiDrawer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/FontAtlas.h"
#include "platform/backends/GlApi.h"
#include "platform/backends/GpuResources.h"
#include "platform/backends/QuadBatch.h"
#include "platform/backends/TextLayout.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiScene.h"

namespace engine {

namespace {

// Walks from the object up through its parents, so a button's label and icon darken with it. Tints
// multiply: two pressed buttons of 0.5 on the way up give 0.25.
Color pressedTint(const Object& object) {
    Color tint(1.0f);
    for (const Object* o = &object; o; o = o->parent()) {
        if (const Button* button = o->getComponent<Button>(); button && button->pressed()) {
            tint *= button->pressedColor;
        }
    }
    return tint;
}

// Whether anything of the element can show: one that is faded out, or lies wholly outside the part
// of the screen it may show in (a list entry scrolled away), is left out before its text is laid out
// or its picture is uploaded, so a long list costs what its visible entries cost.
bool canShow(const UiElement& element) {
    const Rect& r = element.rect;
    const Rect& c = element.clip;
    // Compared strictly, so an element that just touches the clip's edge still counts as inside.
    const bool outside =
        r.max().x < c.min.x || r.min.x > c.max().x || r.max().y < c.min.y || r.min.y > c.max().y;
    return element.alpha > 0.0f && !outside;
}

Color faded(Color color, float alpha) {
    // Only the alpha is scaled, because the blending in draw() multiplies the colour by it;
    // scaling the colour as well would fade it twice.
    color.w *= alpha;
    return color;
}

void drawImage(const Image& image, const UiElement& element, Color tint, GpuResources& gpu,
               QuadBatch& quads) {
    const Color color = faded(image.shownColor() * tint, element.alpha);
    if (!image.sprite) {
        // The plain white stand-in needs no filtering, which costs a software renderer dearly.
        quads.addRect(gpu.white(), gpu.plainSampler(), element.rect, Rect{{0, 0}, {1, 1}}, color);
        return;
    }
    const unsigned texture = gpu.texture(image.sprite->texture());
    for (const Sprite::Slice& slice : image.sprite->slices(element.rect, element.pixelsPerUnit)) {
        quads.addRect(texture, gpu.clampSampler(), slice.screen, slice.uv, color);
    }
}

void drawLabel(const Label& label, const UiElement& element, Color tint, const FontAtlas& font,
               unsigned texture, GpuResources& gpu, QuadBatch& quads) {
    // Font sizes are in UI units; from here on everything is in pixels, like the element's rect.
    const float lineHeight = label.fontSize * element.pixelsPerUnit;
    const TextBlock block = TextLayout::layout(font, label.runs(), lineHeight, element.rect, label.alignment);
    for (const PlacedGlyph& g : block.glyphs) {
        std::array<QuadBatch::Vertex, 4> v;
        const auto corners = TextLayout::corners(g, block, label.gradient());
        for (std::size_t i = 0; i < 4; ++i) {
            v[i] = {glm::vec3(corners[i].position, 0.0f), corners[i].uv,
                    faded(corners[i].color * tint, element.alpha)};
        }
        quads.add(texture, gpu.clampSampler(), v);
    }
}

}  // namespace

void UiDrawer::draw(Engine& engine, glm::ivec2 size, GpuResources& gpu, QuadBatch& quads,
                    const std::shared_ptr<const FontAtlas>& font) {
    gather(engine, gpu, quads, font);
    flush(size, quads);
}

void UiDrawer::gather(Engine& engine, GpuResources& gpu, QuadBatch& quads,
                      const std::shared_ptr<const FontAtlas>& font) {
    const std::vector<UiElement> elements = UiScene::elements(engine);
    if (elements.empty()) {
        return;
    }
    const unsigned fontTexture = font ? gpu.font(font) : 0;
    for (const UiElement& element : elements) {
        const Object& object = *element.object;
        const Image* image = object.getComponent<Image>();
        const Label* label = object.getComponent<Label>();
        const bool showsImage = image && image->enabled();
        const bool showsLabel = font && label && label->enabled();
        if ((!showsImage && !showsLabel) || !canShow(element)) {
            continue;
        }
        quads.setClip(element.clip);
        const Color tint = pressedTint(object);
        if (showsImage) {
            drawImage(*image, element, tint, gpu, quads);
        }
        if (showsLabel) {
            drawLabel(*label, element, tint, *font, fontTexture, gpu, quads);
        }
    }
    quads.setClip(std::nullopt);
}

void UiDrawer::flush(glm::ivec2 size, QuadBatch& quads) {
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_CULL_FACE);
    gl().Enable(GL_BLEND);
    // The alpha gathers as the colour's cover does: over a transparent window (a scene in a layer below)
    // the picture holds colours multiplied by their alpha, as the layers are laid together.
    gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    quads.flush(glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f));
    gl().Disable(GL_BLEND);
}

}  // namespace engine
