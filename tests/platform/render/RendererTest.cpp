/*
 * Checks how a renderer holds its material and how it is read from a scene file. `setMaterial`
 * hands it a material that others may share; the first call to `material()` swaps in a copy
 * belonging to this renderer and later calls return that copy, while `sharedMaterial()` reports
 * the current one without copying. The first three tests follow that rule through swaps between
 * renderers and materials. The last two load authored scenes, one reading fields back through
 * `fieldValue`, the other expecting refusals.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

using engine::Color;
using engine::Json;
using engine::Material;
using engine::Object;
using engine::Renderer;

namespace {

// Writes fields out as the console shows them.
class PathWriter : public engine::SaveContext {
  public:
    void writeObject(const Object* object, Json& out) const override {
        out = object ? Json(object->path()) : Json(nullptr);
    }
};

// Looks the field up by name in the component's own table. A wrong name is recorded as a failure
// and gives JSON null, so the caller's comparison still runs.
Json fieldValue(engine::Component& component, const std::string& name) {
    const engine::FieldTable::Field* field = component.fieldTable().field(name);
    if (!field) {
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }
    Json out;
    field->write(component, out, PathWriter());
    return out;
}

class RendererTest : public render_test::RenderFixture {
  protected:
    // gtest's fatal assertions cannot be used in a constructor, so a failed load just leaves
    // `wood_` null here and the first test checks for it.
    RendererTest() {
        assets_.write("materials/wood.json", R"({"colors": {"_BaseColor": "#804000"}})");
        wood_ = engine_->loadAsset<Material>("materials/wood.json");
    }

    Renderer& renderer(const std::string& name, std::shared_ptr<Material> material) {
        auto& r = engine_->createObject(name).addComponent<Renderer>();
        r.setMaterial(std::move(material));
        return r;
    }

    std::shared_ptr<Material> wood_;
};

TEST_F(RendererTest, EachRendererChangesItsOwnCopyOfASharedMaterial) {
    ASSERT_NE(wood_, nullptr);
    Renderer& first = renderer("first", wood_);
    Renderer& second = renderer("second", wood_);
    const Color woodColor = wood_->color("_BaseColor");

    const auto firstCopy = first.material();
    firstCopy->setColor("_BaseColor", Color(1, 0, 0, 1));
    EXPECT_EQ(wood_->color("_BaseColor"), woodColor);
    EXPECT_EQ(second.sharedMaterial(), wood_);
    const auto secondCopy = second.material();
    // Taken from `wood_` after the first renderer's copy turned red, so it must still show the
    // wood colour.
    EXPECT_EQ(secondCopy->color("_BaseColor"), woodColor);
    EXPECT_NE(secondCopy, firstCopy);

    // The copy is what the renderer draws from now on, and every later read gives that same copy.
    EXPECT_NE(firstCopy, wood_);
    EXPECT_EQ(first.sharedMaterial(), firstCopy);
    EXPECT_EQ(first.material(), firstCopy);
    EXPECT_EQ(first.material()->color("_BaseColor"), Color(1, 0, 0, 1));
}

TEST_F(RendererTest, GivingBackItsOwnCopyDoesNotCopyAgain) {
    Material highlight("highlight", true);
    const auto glass = highlight.clone();
    Renderer& bar = renderer("bar", wood_);
    // Kept aside, as a component keeps a piece's own material to give it back later.
    const auto own = bar.material();

    bar.setMaterial(glass);
    EXPECT_EQ(bar.sharedMaterial(), glass);
    // Pulsing the stand-in's colour copies the stand-in, not the kept material.
    const auto glassCopy = bar.material();
    EXPECT_NE(glassCopy, glass);
    glassCopy->setColor("_BaseColor", Color(0, 1, 1, 0.5f));
    EXPECT_EQ(glass->color("_BaseColor"), Color(1.0f));

    bar.setMaterial(own);
    // The renderer has made a second copy by now, yet must still know this one as its own;
    // remembering just the latest copy would copy again here.
    EXPECT_EQ(bar.material(), own);
    own->setTextureOffset("_BaseMap", {0.0f, -0.5f});
    EXPECT_EQ(bar.sharedMaterial()->textureOffset("_BaseMap"), glm::vec2(0.0f, -0.5f));
    // The same holds the other way round: a renderer may alternate between its own copies without
    // a new one being made.
    bar.setMaterial(glassCopy);
    EXPECT_EQ(bar.material(), glassCopy);
}

TEST_F(RendererTest, AnotherRenderersCopyIsCopiedAndANewMaterialIsCopiedAnew) {
    Renderer& first = renderer("first", wood_);
    Renderer& second = renderer("second", nullptr);
    // Without a material there is nothing to copy, and null comes back.
    EXPECT_EQ(second.material(), nullptr);

    const auto firstCopy = first.material();
    // Being a copy is not enough to be kept: this one was made for `first`, so `second` makes one
    // for itself and a change there does not colour both.
    second.setMaterial(firstCopy);
    const auto secondCopy = second.material();
    EXPECT_NE(secondCopy, firstCopy);
    secondCopy->setColor("_BaseColor", Color(0, 0, 1, 1));
    EXPECT_NE(firstCopy->color("_BaseColor"), Color(0, 0, 1, 1));

    auto stone = std::make_shared<Material>("stone");
    stone->setColor("_BaseColor", Color(0.5f, 0.5f, 0.5f, 1));
    first.setMaterial(stone);
    const auto stoneCopy = first.material();
    EXPECT_NE(stoneCopy, stone);
    // The earlier copy must not be handed out for the new material, or the renderer would go on
    // showing the old look.
    EXPECT_NE(stoneCopy, firstCopy);
    EXPECT_EQ(stoneCopy->color("_BaseColor"), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(RendererTest, AnAuthoredRendererLoadsItsMeshAndSharedMaterial) {
    assets_.write("scenes/Room.json", R"({"objects": [
        {"name": "Left", "components": [{"type": "Renderer", "mesh": {"shape": "sphere", "radius": 2},
                                         "material": "materials/wood.json"}]},
        {"name": "Right", "layer": "2DElem",
         "components": [{"type": "Renderer", "mesh": {"shape": "box"}, "material": "materials/wood.json"}]}
    ]})");
    ASSERT_TRUE(engine_->loadScene("Room")) << errors();
    auto* left = engine_->findByPath("Left")->getComponent<Renderer>();
    auto* right = engine_->findByPath("Right")->getComponent<Renderer>();
    ASSERT_NE(left, nullptr) << errors();
    ASSERT_NE(right, nullptr);
    // The fixture keeps `wood_` alive, so both scene objects receive that same loaded object and
    // not a second reading of the file.
    EXPECT_EQ(left->sharedMaterial(), wood_);
    EXPECT_EQ(right->sharedMaterial(), wood_);
    EXPECT_EQ(right->object().layer(), "2DElem");
    EXPECT_EQ(fieldValue(*left, "mesh"), Json::parse(R"({"shape": "sphere", "radius": 2})"));

    // The console sees the path the material came from, and the colours it is drawn with now.
    left->material()->setColor("_BaseColor", Color(0, 1, 0, 0.5f));
    left->material()->setTextureOffset("_BaseMap", {0.0f, -0.25f});
    EXPECT_EQ(fieldValue(*left, "material"), "materials/wood.json");
    const Json drawn = fieldValue(*left, "drawnMaterial");
    EXPECT_EQ(drawn["colors"]["_BaseColor"], Json::parse("[0, 1, 0, 0.5]"));
    EXPECT_EQ(drawn["textureOffsets"]["_BaseMap"], Json::parse("[0, -0.25]"));
    EXPECT_EQ(drawn["textures"]["_BaseMap"], nullptr);
    EXPECT_EQ(drawn["name"], "wood");
    // The right renderer still draws the shared wood: its red part 0x80 is 128, so 128 / 255 comes
    // out, untouched by the left one's green.
    EXPECT_EQ(fieldValue(*right, "drawnMaterial")["colors"]["_BaseColor"][0], 128.0f / 255.0f);
}

TEST_F(RendererTest, BadRenderersAreRefusedNamingTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Renderer", "material": "materials/none.json"})",
         "field 'material': cannot load 'materials/none.json'"},
        {R"({"type": "Renderer", "mesh": {"shape": "cube"}})", "field 'mesh': unknown shape 'cube'"},
        {R"({"type": "Renderer", "mesh": "sphere"})", "field 'mesh': expected {\"shape\""},
        {R"({"type": "Renderer", "drawnMaterial": {}})", "field 'drawnMaterial' is computed"},
    };
    for (const auto& [component, message] : cases) {
        const RefusedLoad load = loadAlone("Piece", component);
        EXPECT_NE(load.lastLine.find(message), std::string::npos)
            << component << "\n  gave: " << load.lastLine;
        // A refused component takes its whole object with it: the scene's single object must be
        // gone after one frame.
        EXPECT_TRUE(load.leftNothing) << component;
    }
}

}  // namespace
