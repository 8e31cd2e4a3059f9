/*
 * Checks the shipped toy catalogue through the real game path, and the errors a bad one gives. The
 * first two tests load the Menu scene and read the catalogue that its DataManager holds in
 * fishing_defaultList, then compare the category lists and open each listed model and picture. The
 * last test builds a small asset folder of its own, stages a one-object scene per broken
 * catalogue, and reads the engine's log for the reason. Component types are registered before a
 * scene is loaded or staged, because the scenes name them by type.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "board/ContainerController.h"
#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "data/SaveFile.h"
#include "platform/core/SceneLoader.h"
#include "platform/storage/Resources.h"
#include "support/TestEngine.h"

using engine::Json;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

TEST(CatalogueAssetTest, TheRoomsDataManagerHasTheShippedCatalogue) {
    TestEngine engine;
    registerGameComponents(engine->registry());
    ASSERT_TRUE(engine->loadScene("Menu"));
    DataManager* manager = DataManager::instance(*engine);
    ASSERT_NE(manager, nullptr);
    const AssetRef<FishingKnots>& catalogue = manager->fishing_defaultList;
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue.path(), "catalogue/FishingKnots.json");
    // A failed ASSERT leaves the test, so the reads through the catalogue below it cannot run on a
    // null reference.
    EXPECT_EQ(catalogue->category.size(), 5u);
    // The elephant stays the first toy a new player meets.
    ASSERT_FALSE(catalogue->ThreePrefab_name.empty());
    EXPECT_EQ(catalogue->ThreeName.front(), "Elephant");
    EXPECT_EQ(catalogue->ThreePrefab_name.front(), "elephant");
    EXPECT_EQ(catalogue->ThreeTexture_name.front(), "elephant");
    // Every category the menu opens offers a choice.
    EXPECT_GE(catalogue->ThreePrefab_name.size(), 5u);
    EXPECT_GE(catalogue->FivePrefab_name.size(), 5u);
    EXPECT_GE(catalogue->SevenPrefab_name.size(), 5u);
    // category holds pointers to members, so one loop body serves all the categories. SCOPED_TRACE
    // adds the prefix to a failure, which otherwise would not tell which category broke.
    for (const auto& category : catalogueCategories<FishingKnots>()) {
        SCOPED_TRACE(category.prefix);
        // The outer parentheses are needed: .size() binds tighter than .*, and would otherwise
        // apply to the member pointer instead of the list.
        EXPECT_EQ((*catalogue.*category.Name).size(), (*catalogue.*category.Prefab_name).size());
        EXPECT_EQ((*catalogue.*category.Texture_name).size(), (*catalogue.*category.Prefab_name).size());
    }
}

// Every toy the catalogue offers can be opened: its model loads as a toy whose save name is its
// model name (the menu reads the grade under the model name), and its picture is shipped.
TEST(CatalogueAssetTest, EveryShippedToyHasItsModelAndItsPicture) {
    TestEngine engine;
    registerGameComponents(engine->registry());
    ASSERT_TRUE(engine->loadScene("Menu"));
    const AssetRef<FishingKnots>& catalogue = DataManager::instance(*engine)->fishing_defaultList;
    ASSERT_TRUE(catalogue);
    for (const auto& category : catalogueCategories<FishingKnots>()) {
        const auto& models = *catalogue.*category.Prefab_name;
        const auto& pictures = *catalogue.*category.Texture_name;
        // Stops at the shorter list, so a category with unequal lists cannot be read past its end
        // here; the test above reports the unequal sizes.
        for (std::size_t i = 0; i < models.size() && i < pictures.size(); ++i) {
            SCOPED_TRACE(models[i]);
            engine::Object* toy = engine->instantiateModel("Jatekok", models[i]);
            // ASSERT ends the whole test, so toys after a missing model go unchecked, while a
            // failed EXPECT lets the loop go on.
            ASSERT_NE(toy, nullptr);
            EXPECT_EQ(toy->tag(), "newToy");
            auto* board = toy->getComponent<ContainerController>();
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->MentesName, models[i]);
            EXPECT_TRUE(std::filesystem::is_regular_file(engine->resources().root() / "JatekKepek" /
                                                         (pictures[i] + ".png")));
            engine->destroy(*toy);
        }
    }
}

// A catalogue that is not what the field expects fails the load of the scene that names it.
TEST(CatalogueAssetTest, ABrokenCatalogueFailsItsSceneNamingTheFileAndTheField) {
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "catalogue");
    // A DataManager without a usable save key logs an error of its own, so the folder gets a valid
    // setting.
    save_file::write(assets.path() / "settings.json", R"({"saveKey": 933})");
    struct Case {
        Json field;                       // the value of fishing_defaultList in the scene
        std::optional<std::string> file;  // what catalogue/Knots.json holds, none for no file
        // Text that the last log line must contain; it also labels the case in a failure.
        std::string error;
    };
    // The cases go from no file, through cut-off JSON and a wrong top-level type, to wrong fields.
    // In the FiveName case [1] is the zero-based position of the 5. The last two are bad
    // references: a path that climbs out of the asset folder, and a number.
    const Case cases[] = {
        {"catalogue/Knots.json", std::nullopt, "cannot load the asset \"catalogue/Knots.json\""},
        {"catalogue/Knots.json", "{\"category\": [", "cannot load the asset"},
        {"catalogue/Knots.json", "[]", "is not a JSON object of fields"},
        {"catalogue/Knots.json", R"({"ThreeNmae": []})", "unknown field \"ThreeNmae\""},
        {"catalogue/Knots.json", R"({"ThreeName": "Elephant"})", "field \"ThreeName\": expected a list"},
        {"catalogue/Knots.json", R"({"FiveName": ["Fox", 5]})", "field \"FiveName\": [1]: expected a text"},
        {"../settings.json", std::nullopt, "cannot load the asset \"../settings.json\""},
        {5, std::nullopt, "expected the path of an asset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Clears what the previous case wrote, or a case with no file would find the old one.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(assets.path() / "catalogue/Knots.json");
        if (c.file) {
            save_file::write(assets.path() / "catalogue/Knots.json", *c.file);
        }
        TestEngine engine(assets.path());
        registerGameComponents(engine->registry());
        // In these nested braces a list of name and value pairs becomes a JSON object, and the
        // extra pair around it makes a list of one: one object with one component.
        const Json scene = {
            {"objects",
             {{{"name", "DataManager"},
               {"components", {{{"type", "DataManager"}, {"fishing_defaultList", c.field}}}}}}}};
        EXPECT_FALSE(engine::SceneLoader(*engine).stage(scene, "scenes/Test.json").has_value());
        const std::vector<engine::LogLine> lines = engine->log().take();
        ASSERT_FALSE(lines.empty());
        // Only the last line is examined, since others may come before it. It has to name the
        // scene, the field and the cause together.
        EXPECT_EQ(lines.back().level, engine::LogLevel::Error);
        EXPECT_NE(lines.back().text.find("scenes/Test.json"), std::string::npos) << lines.back().text;
        EXPECT_NE(lines.back().text.find("fishing_defaultList"), std::string::npos) << lines.back().text;
        EXPECT_NE(lines.back().text.find(c.error), std::string::npos) << lines.back().text;
    }
}

}  // namespace
