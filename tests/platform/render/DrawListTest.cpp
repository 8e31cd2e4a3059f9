/*
 * Checks which renderers a draw list holds for one camera, and in what order. Both tests place
 * objects in a fresh engine through `piece` and collect the list anew after a change, so a new
 * camera view or material has to show in the next collection without a frame being stepped.
 * `drawn` turns a list into names for the order checks, while the second test reads the items
 * themselves.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

using engine::DrawList;
using engine::Material;
using engine::Mesh;
using engine::Object;
using engine::Renderer;

namespace {

class RenderDrawListTest : public render_test::RenderFixture {
  protected:
    RenderDrawListTest() { camera_ = &engine_->createObject("Main Camera").addComponent<engine::Camera>(); }

    Renderer& piece(const std::string& name, float distance, const std::shared_ptr<Material>& material,
                    Object* parent = nullptr) {
        // With a parent given, the object hangs below it, which is how an inactive parent gets to
        // hide it.
        Object& object = engine_->createObject(name, parent);
        object.transform().setPosition({0, 0, distance});
        auto& renderer = object.addComponent<Renderer>();
        renderer.mesh = cube_;
        renderer.setMaterial(material);
        return renderer;
    }

    std::vector<std::string> drawn() {
        std::vector<std::string> names;
        for (const DrawList::Item& item : DrawList::collect(*engine_, *camera_)) {
            names.push_back(item.renderer->object().name() + (item.overlay ? " (overlay)" : ""));
        }
        return names;
    }

    engine::Camera* camera_;
    std::shared_ptr<Mesh> cube_ = Mesh::box(glm::vec3(1.0f));
    std::shared_ptr<Material> opaque_ = std::make_shared<Material>("wood");
    std::shared_ptr<Material> glass_ = std::make_shared<Material>("glass", true);
};

TEST_F(RenderDrawListTest, OpaqueFirstThenTransparentFarToNearThenTheOverlayLayer) {
    piece("near glass", 2.0f, glass_);
    piece("wall", 30.0f, opaque_);
    piece("far glass", 20.0f, glass_);
    piece("floor", 1.0f, opaque_);
    piece("highlight", 5.0f, glass_).object().setLayer("2DElem");
    piece("placed", 9.0f, opaque_).object().setLayer("2DElem");
    piece("middle glass", 10.0f, glass_);
    // The overlay layer comes last but also puts opaque before transparent: "placed" precedes
    // "highlight", though it was made after it. Wall and floor keep the order they were made in,
    // at distances 30 and 1.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"wall", "floor", "far glass", "middle glass", "near glass",
                                                 "placed (overlay)", "highlight (overlay)"}));

    // Far and near follow the camera's view, not the world's axes.
    camera_->transform().setPosition({0, 0, 40});
    // From z = 40, turned to look down -z, near glass at 2 is 38 away, middle glass 30 and far
    // glass 20, so the order of the three flips.
    camera_->transform().setEulerAngles({0, 180, 0});
    EXPECT_EQ(drawn(), (std::vector<std::string>{"wall", "floor", "near glass", "middle glass", "far glass",
                                                 "placed (overlay)", "highlight (overlay)"}));
}

TEST_F(RenderDrawListTest, OnlyWhatCanBeSeenIsListed) {
    Object& hidden = engine_->createObject("hidden parent");
    hidden.setActive(false);
    piece("under hidden", 1.0f, opaque_, &hidden);
    piece("disabled", 1.0f, opaque_).setEnabled(false);
    piece("no mesh", 1.0f, opaque_).mesh = nullptr;
    piece("no material", 1.0f, nullptr);
    // No frame is stepped after this, so a destroyed object has to drop out of the list at once.
    engine_->destroy(piece("destroyed", 1.0f, opaque_).object());
    Renderer& shown = piece("shown", 1.0f, opaque_);
    shown.object().transform().setLocalScale(2.0f);

    const auto items = DrawList::collect(*engine_, *camera_);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].renderer, &shown);
    EXPECT_EQ(items[0].mesh, cube_.get());
    EXPECT_EQ(items[0].material, opaque_.get());
    // The model matrix carries the object's place and size into the world.
    const glm::vec4 corner = items[0].model * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    // The cube's corner at 0.5 is scaled by 2 to 1 on each axis, then moved by the position (0, 0,
    // 1), which gives z = 2.
    EXPECT_EQ(glm::vec3(corner), glm::vec3(1, 1, 2));

    // The list follows the renderer's own copy once it has one.
    const auto own = shown.material();
    EXPECT_EQ(DrawList::collect(*engine_, *camera_)[0].material, own.get());
}

}  // namespace
