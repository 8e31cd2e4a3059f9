#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/EngineComponents.h"
#include "platform/physics/BoxCollider.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Assets written by each test, so that each fixture shows exactly what it is about.
class SceneLoaderTest : public ::testing::Test {
  protected:
    SceneLoaderTest() : engine_(assets_.path()) {
        engine_->registry().add<Recorder>();
        Recorder::journal().clear();
    }

    void write(const std::string& relative, const std::string& text) {
        const auto path = assets_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::string lastError() {
        std::string text;
        for (const auto& line : engine_->log().take()) {
            if (line.level == engine::LogLevel::Error) {
                text = line.text;
            }
        }
        return text;
    }

    TempDir assets_;
    TestEngine engine_;
};

TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndReferences) {
    write("scenes/Room.json", R"({"objects": [
        {"name": "Room", "tag": "room", "children": [
            {"name": "Bar", "layer": "2DElem", "localPosition": [1, 2, 3], "localScale": 2,
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 3]}]},
            {"name": "Hidden", "active": false}]},
        {"name": "Brain", "components": [{"type": "Recorder", "label": "brain", "count": 4, "target": "Room/Bar"}]}
    ]})");
    ASSERT_TRUE(engine_->loadScene("Room"));
    engine::Object* bar = engine_->findByPath("Room/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->layer(), "2DElem");
    EXPECT_FLOAT_EQ(bar->transform().localScale(), 2.0f);
    EXPECT_EQ(bar->transform().localPosition(), glm::vec3(1, 2, 3));
    auto* box = bar->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, glm::vec3(1, 2, 3));
    EXPECT_FALSE(engine_->findByPath("Room/Hidden")->activeSelf());
    auto* brain = engine_->findByPath("Brain")->getComponent<Recorder>();
    EXPECT_EQ(brain->count, 4);
    EXPECT_EQ(brain->target.get(), bar);
    // The creation step saw the authored values: it runs after the whole file is in place.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"brain:awake"}));
}

TEST_F(SceneLoaderTest, ModelInstancesAreCopiesNamedAfterTheModel) {
    write("Jatekok/duck.json", R"({"objects": [{"name": "whatever", "tag": "newToy",
        "children": [{"name": "piece", "components": [{"type": "Recorder", "target": "whatever/piece"}]}]}]})");
    engine::Object* first = engine_->instantiateModel("Jatekok", "duck");
    engine::Object* second = engine_->instantiateModel("Jatekok", "duck");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "duck");
    // References inside a copy point into that copy.
    EXPECT_EQ(second->child(0)->getComponent<Recorder>()->target.get(), second->child(0));
}

TEST_F(SceneLoaderTest, BadFilesAreRefusedWithTheirPlaceAndLeaveNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"things": []})", "expected {\"objects\": [...]}"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
         "objects[0] 'A'/components[0] (Recorder): unknown field 'colour'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "count": "four"}]}]})",
         "field 'count': expected a whole number, not string"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "target": "A/missing"}]}]})",
         "no object at path 'A/missing'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "localPosition": [1, 2]}]}]})",
         "objects[0] 'A'/children[0] 'B': field 'localPosition': expected a list of 3 numbers"},
        {R"({"objects": [{"name": "A", "activeInHierarchy": false}]})", "is computed and cannot be set"},
    };
    for (const auto& [text, message] : cases) {
        write("scenes/Bad.json", text);
        // The engine caches parsed files; a fresh engine reads each case anew.
        TestEngine fresh(assets_.path());
        fresh->registry().add<Recorder>();
        fresh->loadScene("Bad");
        std::string error;
        for (const auto& line : fresh->log().take()) {
            error = line.text;
        }
        EXPECT_NE(error.find(message), std::string::npos) << text << "\n  gave: " << error;
        EXPECT_EQ(error.rfind("scenes/Bad.json: ", 0), 0u) << error;
        fresh.step();
        EXPECT_TRUE(fresh->roots().empty()) << text;
        EXPECT_TRUE(Recorder::journal().empty()) << text;
    }
}

TEST_F(SceneLoaderTest, NotJsonIsRefusedWithoutACrash) {
    write("scenes/Broken.json", "{\"objects\": [");
    engine_->loadScene("Broken");
    EXPECT_FALSE(lastError().empty());
    EXPECT_TRUE(engine_->roots().empty());
}

TEST_F(SceneLoaderTest, ModelNamesFromDataCannotLeaveTheirFolder) {
    write("secret.json", R"({"objects": [{"name": "x"}]})");
    for (const char* name : {"../secret", "/etc/passwd", "a/b", ""}) {
        EXPECT_EQ(engine_->instantiateModel("Jatekok", name), nullptr) << name;
        EXPECT_FALSE(lastError().empty()) << name;
    }
}

TEST_F(SceneLoaderTest, AMissingSceneIsRefusedAndTheCurrentOneStays) {
    write("scenes/One.json", R"({"objects": [{"name": "Here"}]})");
    ASSERT_TRUE(engine_->loadScene("One"));
    EXPECT_FALSE(engine_->loadScene("Nowhere"));
    EXPECT_NE(lastError().find("no scene named 'Nowhere'"), std::string::npos);
    EXPECT_NE(engine_->findByPath("Here"), nullptr);
}

TEST_F(SceneLoaderTest, LoadingASceneKeepsObjectsKeptAcrossLoads) {
    write("scenes/One.json", R"({"objects": [{"name": "Keeper"}, {"name": "Other"}]})");
    write("scenes/Two.json", R"({"objects": [{"name": "New"}]})");
    engine_->loadScene("One");
    engine_->keepAcrossLoads(*engine_->findByPath("Keeper"));
    engine_->loadScene("Two");
    EXPECT_NE(engine_->findByPath("Keeper"), nullptr);
    EXPECT_EQ(engine_->findByPath("Other"), nullptr);
    EXPECT_NE(engine_->findByPath("New"), nullptr);
}

}  // namespace
