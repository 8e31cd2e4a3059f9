// What the graphics setting changes in a drawn frame: the smoothing of edges where the window has no
// multisampling (as these tests' windows have none).
#include <gtest/gtest.h>

#include <cmath>

#include "WindowFixture.h"
#include "platform/core/Object.h"
#include "platform/render/GraphicsSettings.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"

namespace {

using engine::Material;
using engine::Object;

// A camera at the origin looking along +z; without a light, surfaces show their plain colours, so that
// every shade between them comes from the smoothing.
class GraphicsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Object& camera = game().createObject("Camera");
        camera.addComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
    }

    Object& shape(const char* name, std::shared_ptr<engine::Mesh> mesh, glm::vec3 at, engine::Color color) {
        Object& o = game().createObject(name);
        o.transform().setPosition(at);
        auto& renderer = o.addComponent<engine::Renderer>();
        renderer.mesh = std::move(mesh);
        auto material = std::make_shared<Material>(name, false);
        material->setColor(Material::kBaseColor, color);
        renderer.setMaterial(material);
        return o;
    }

    void setDetailed(bool detailed) { game().service<engine::GraphicsSettings>().choose(detailed); }

    // Pixels neither background nor surface: the shades an edge is drawn with.
    static int shades(const engine::Picture& p) {
        int count = 0;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
            count += p.rgba[i] > 12 && p.rgba[i] < 243;
        }
        return count;
    }
};

// A white square turned a little, so that its edges are long, shallow stairs.
TEST_F(GraphicsTest, DetailedGraphicsShadeTheStairsOfAnEdgeAndLeaveFlatAreasAlone) {
    Object& square =
        shape("Square", engine::Mesh::box({8.0f, 8.0f, 0.01f}), {0.0f, 0.0f, 10.0f}, {1, 1, 1, 1});
    square.transform().setEulerAngles({0.0f, 0.0f, 4.0f});
    const glm::vec2 centre = glm::vec2(kSize) * 0.5f;
    for (bool detailed : {true, false}) {
        SCOPED_TRACE(detailed ? "detailed" : "simple");
        setDetailed(detailed);
        frames(1);
        const engine::Picture p = capture();
        EXPECT_EQ(pixel(p, centre), glm::ivec3(255, 255, 255));
        EXPECT_EQ(pixel(p, {10.0f, 10.0f}), glm::ivec3(0, 0, 0));
        const int edgePixels = 4 * static_cast<int>(project({4.0f, 0.0f, 10.0f}).x - centre.x) * 2;
        if (detailed) {
            // Most pixels the four edges cross are shaded, not only the corners of the stairs.
            EXPECT_GT(shades(p), edgePixels / 2);
        } else {
            EXPECT_EQ(shades(p), 0);
        }
    }
}

}  // namespace
