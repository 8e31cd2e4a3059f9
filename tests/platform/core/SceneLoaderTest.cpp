/*
 * Checks that scenes and models written as JSON become objects with their fields and references,
 * and that a refused file is reported with its place and changes nothing. Each test writes its
 * files into a folder of its own, on which the engine is opened, and then loads them by name. The
 * outcome is read from three sides: the object tree, the log, and the journal that Recorder
 * components write their steps to. The last tests turn to depth, with nesting at the cap, just
 * past it and far beyond it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "platform/EngineComponents.h"
#include "platform/core/SceneLoader.h"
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
        // A scene file names its components by type, and a type that is not registered is refused
        // as unknown.
        engine_->registry().add<Recorder>();
        Recorder::journal().clear();
    }

    // Gives the text of the last line at error level, passing over lines of other levels, or an
    // empty string if there is none.
    std::string lastError() {
        std::string text;
        for (const auto& line : engine_->log().take()) {
            if (line.level == engine::LogLevel::Error) {
                text = line.text;
            }
        }
        return text;
    }

    // Declared before the engine, which is built on its path; members are destroyed in reverse
    // order, so the folder also outlasts the engine.
    TempDir assets_;
    TestEngine engine_;
};

TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndReferences) {
    // A reference is written as the path of its target from the top of the file, here "Room/Bar",
    // and becomes a reference to the object itself.
    assets_.write("scenes/Room.json", R"({"objects": [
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
    // Looking up a path reaches objects that are switched off too, unlike a search by tag.
    EXPECT_FALSE(engine_->findByPath("Room/Hidden")->activeSelf());
    auto* brain = engine_->findByPath("Brain")->getComponent<Recorder>();
    EXPECT_EQ(brain->count, 4);
    EXPECT_EQ(brain->target.get(), bar);
    // The creation step saw the authored values: it runs after the whole file is in place.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"brain:awake"}));
}

TEST_F(SceneLoaderTest, ModelInstancesAreCopiesNamedAfterTheModel) {
    // The file calls its top object "whatever" and its reference uses that name. The reference
    // must still hold although each copy is renamed to "duck".
    assets_.write("Jatekok/duck.json", R"({"objects": [{"name": "whatever", "tag": "newToy",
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
    // Each case is a file and a part of the message it must give. Places in a message count from
    // zero and add the object's name, as in objects[0] 'A'.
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
        assets_.write("scenes/Bad.json", text);
        // The engine caches parsed files; a fresh engine reads each case anew.
        TestEngine fresh(assets_.path());
        fresh->registry().add<Recorder>();
        fresh->loadScene("Bad");
        std::string error;
        // Keeps the last line logged, whatever its level.
        for (const auto& line : fresh->log().take()) {
            error = line.text;
        }
        EXPECT_NE(error.find(message), std::string::npos) << text << "\n  gave: " << error;
        // With 0 as the position, rfind can match only at the very start, so this asks that the
        // message begins with the name of the file.
        EXPECT_EQ(error.rfind("scenes/Bad.json: ", 0), 0u) << error;
        // Runs a frame before looking, so that an object left behind by the refused file would
        // have the chance to show itself.
        fresh.step();
        EXPECT_TRUE(fresh->roots().empty()) << text;
        // Even a creation step would have left a line here.
        EXPECT_TRUE(Recorder::journal().empty()) << text;
    }
}

TEST_F(SceneLoaderTest, NotJsonIsRefusedWithoutACrash) {
    // The text ends inside the list, so it already fails as JSON, before there is any object to
    // build.
    assets_.write("scenes/Broken.json", "{\"objects\": [");
    engine_->loadScene("Broken");
    EXPECT_FALSE(lastError().empty());
    EXPECT_TRUE(engine_->roots().empty());
}

TEST_F(SceneLoaderTest, ModelNamesFromDataCannotLeaveTheirFolder) {
    // A well-formed scene outside the model folder, so its content gives no reason to refuse it.
    assets_.write("secret.json", R"({"objects": [{"name": "x"}]})");
    // A way up, an absolute path, a subfolder and an empty name: a model name must be the plain
    // name of a file in its folder.
    for (const char* name : {"../secret", "/etc/passwd", "a/b", ""}) {
        EXPECT_EQ(engine_->instantiateModel("Jatekok", name), nullptr) << name;
        EXPECT_FALSE(lastError().empty()) << name;
    }
}

TEST_F(SceneLoaderTest, AMissingSceneIsRefusedAndTheCurrentOneStays) {
    assets_.write("scenes/One.json", R"({"objects": [{"name": "Here"}]})");
    ASSERT_TRUE(engine_->loadScene("One"));
    EXPECT_FALSE(engine_->loadScene("Nowhere"));
    EXPECT_NE(lastError().find("no scene named 'Nowhere'"), std::string::npos);
    EXPECT_NE(engine_->findByPath("Here"), nullptr);
}

TEST_F(SceneLoaderTest, LoadingASceneKeepsObjectsKeptAcrossLoads) {
    assets_.write("scenes/One.json", R"({"objects": [{"name": "Keeper"}, {"name": "Other"}]})");
    assets_.write("scenes/Two.json", R"({"objects": [{"name": "New"}]})");
    engine_->loadScene("One");
    engine_->keepAcrossLoads(*engine_->findByPath("Keeper"));
    engine_->loadScene("Two");
    // No step has run since the load: the old scene's other object can no longer be found as soon
    // as loadScene returns.
    EXPECT_NE(engine_->findByPath("Keeper"), nullptr);
    EXPECT_EQ(engine_->findByPath("Other"), nullptr);
    EXPECT_NE(engine_->findByPath("New"), nullptr);
}

}  // namespace

namespace {

// {"objects": [{"name": "L1", "children": [{"name": "L2", ... "children": [{"name": "LN"}]}]}]},
// built as text so that a test can reach depths that a recursive writer could not.
std::string nestedScene(std::size_t depth, const std::string& innermost = "") {
    std::string text = R"({"objects": [)";
    // Each level but the last opens a list of children. The last takes `innermost` right after its
    // name, so that text has to begin with a comma unless it is empty.
    for (std::size_t level = 1; level <= depth; ++level) {
        text += R"({"name": "L)" + std::to_string(level) + "\"";
        text += level < depth ? R"(, "children": [)" : innermost;
    }
    // Closes one object and its list for each level but the first, which the return closes along
    // with the file. For a depth of 2, "}]" ends L2 and the children of L1, and "}]}" ends the
    // rest.
    for (std::size_t level = 1; level < depth; ++level) {
        text += "}]";
    }
    return text + "}]}";
}

TEST_F(SceneLoaderTest, ARefusedSceneLeavesTheSceneAsItWas) {
    // In turn a value of the wrong kind, a path to nothing, an unknown type after a good
    // component, and text that breaks off. The objects are labelled "bad", so a step run by one of
    // them would show in the journal.
    const char* refused[] = {
        R"({"objects": [{"name": "Bad", "components": [{"type": "Recorder", "label": "bad", "count": "x"}]}]})",
        R"({"objects": [{"name": "Bad", "components": [{"type": "Recorder", "label": "bad", "target": "Gone"}]}]})",
        R"({"objects": [{"name": "Bad", "components": [{"type": "Recorder", "label": "bad"}, {"type": "Nope"}]}]})",
        "{\"objects\": [",
    };
    assets_.write("scenes/One.json",
                  R"({"objects": [{"name": "Here", "components": [{"type": "Recorder", "label": "one"}]}]})");
    ASSERT_TRUE(engine_->loadScene("One"));
    // Lets the room start first, so that the frames below are ordinary ones for it.
    engine_.step();
    // Kept to compare addresses later: an object of the same name built anew would not pass for
    // the old one.
    engine::Object* here = engine_->findByPath("Here");
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        assets_.write("scenes/Bad.json", text);
        Recorder::journal().clear();
        EXPECT_FALSE(engine_->loadScene("Bad"));
        EXPECT_NE(lastError().find("Bad.json"), std::string::npos);
        engine_.step();
        // The room's objects stand and run on; nothing of the refused file ever ran a step or can be
        // found.
        EXPECT_EQ(engine_->findByPath("Here"), here);
        EXPECT_FALSE(here->destroyed());
        EXPECT_EQ(engine_->findByPath("Bad"), nullptr);
        const std::vector<std::string>& journal = Recorder::journal();
        // The update line shows that the room still runs, and the lack of a disable line that it
        // was not switched off and on again in between.
        EXPECT_NE(std::find(journal.begin(), journal.end(), "one:update"), journal.end());
        EXPECT_EQ(std::find(journal.begin(), journal.end(), "one:disable"), journal.end());
        EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                                 [](const std::string& line) { return line.starts_with("bad:"); }));
        EXPECT_EQ(engine_->roots().size(), 1u);
    }
}

TEST_F(SceneLoaderTest, AReferenceThroughANameTwoSiblingsShareIsRefusedNamingThePath) {
    // In the second case only one of the two B objects has a C, yet the path is refused: what
    // counts is that it passes a shared name, not whether just one way leads to the end. The
    // message names the place of the twins, 'A/B', and not the whole path.
    const struct {
        const char* objects;
        const char* target;
        const char* error;  // empty: the file loads
    } cases[] = {
        {R"({"name": "A"}, {"name": "A"})", "A", "path 'A' is ambiguous: more than one object is at 'A'"},
        {R"({"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]})", "A/B/C",
         "path 'A/B/C' is ambiguous: more than one object is at 'A/B'"},
        {R"({"name": "A"}, {"name": "A", "children": [{"name": "B"}]})", "A/B",
         "more than one object is at 'A'"},
        // Twins that no path passes are harmless; so are twins below a unique name that is the end.
        {R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}]}, {"name": "C"})", "C", ""},
        {R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}]})", "A", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objects);
        // Adds one more object after those of the case, and its Recorder holds the path under
        // test.
        assets_.write("scenes/Twins.json",
                      std::string(R"({"objects": [)") + c.objects +
                          R"(, {"name": "Brain", "components": [{"type": "Recorder", "target": ")" +
                          c.target + R"("}]}]})");
        // The file is rewritten under one name for each case, so each case gets an engine that has
        // not read it yet.
        TestEngine fresh(assets_.path());
        fresh->registry().add<Recorder>();
        const bool loaded = fresh->loadScene("Twins");
        std::string error;
        for (const auto& line : fresh->log().take()) {
            error = line.text;
        }
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(loaded) << error;
            EXPECT_NE(fresh->findByPath("Brain")->getComponent<Recorder>()->target.get(), nullptr);
            // A file that loads has no message, so the checks below do not apply to it.
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error.rfind("scenes/Twins.json: ", 0), 0u) << error;
        // The message must also say which component and field hold the path, not only what is
        // wrong with the path.
        EXPECT_NE(error.find("(Recorder): field 'target': "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(fresh->roots().empty());
    }
}

TEST_F(SceneLoaderTest, AToyWhosePiecesShareANameIsRefused) {
    // Two pieces of one name: a reference to the second would reach the first.
    assets_.write("Jatekok/twins.json", R"({"objects": [{"name": "toy", "children": [
        {"name": "piece"}, {"name": "piece"},
        {"name": "board", "components": [{"type": "Recorder", "target": "toy/piece"}]}]}]})");
    EXPECT_EQ(engine_->instantiateModel("Jatekok", "twins"), nullptr);
    // The whole message is compared here. The board is the third child and so stands at
    // children[2].
    EXPECT_EQ(lastError(),
              "Jatekok/twins.json: objects[0] 'toy'/children[2] 'board'/components[0] (Recorder): "
              "field 'target': path 'toy/piece' is ambiguous: more than one object is at 'toy/piece'");
    EXPECT_TRUE(engine_->roots().empty());
}

TEST_F(SceneLoaderTest, ObjectsNestUpToTheirCap) {
    const std::size_t cap = engine::SceneLoader::kMaxDepth;
    assets_.write("scenes/Deepest.json", nestedScene(cap));
    ASSERT_TRUE(engine_->loadScene("Deepest"));
    // Spells out the path to the innermost object, "L1/L2/L3" and so on, whose presence shows that
    // no level was dropped.
    std::string path = "L1";
    for (std::size_t level = 2; level <= cap; ++level) {
        path += "/L" + std::to_string(level);
    }
    EXPECT_NE(engine_->findByPath(path), nullptr);

    // One level more than the deepest file that loads, so the two together pin the cap exactly.
    assets_.write("scenes/Deeper.json", nestedScene(cap + 1));
    EXPECT_FALSE(engine_->loadScene("Deeper"));
    const std::string error = lastError();
    EXPECT_EQ(error.rfind("scenes/Deeper.json: objects[0] 'L1'/children[0] 'L2'", 0), 0u) << error;
    // The place named is the last object that is still allowed, at the cap; it is its children
    // that would go too deep.
    EXPECT_NE(error.find("/children[0] 'L" + std::to_string(cap) + "': objects nest deeper than " +
                         std::to_string(cap) + " levels"),
              std::string::npos)
        << error;
    // The scene loaded before is still there, down to its deepest object.
    EXPECT_NE(engine_->findByPath(path), nullptr);
}

TEST_F(SceneLoaderTest, FilesNestedTensOfThousandsDeepAreRefusedWithoutExhaustingTheStack) {
    assets_.write("scenes/Room.json", R"({"objects": [{"name": "Room"}]})");
    ASSERT_TRUE(engine_->loadScene("Room"));
    // As many closing as opening brackets, so the value is well-formed JSON and its depth is the
    // reason to refuse it.
    const std::string deepList = std::string(50000, '[') + std::string(50000, ']');
    const std::string refused[] = {
        nestedScene(50000),
        // Deep values in fields: refused before any field would quote or copy them.
        nestedScene(3, R"(, "components": [{"type": "Renderer", "mesh": {"shape": "box", "size": )" +
                           deepList + "}}]"),
        nestedScene(3, R"(, "components": [{"type": "Recorder", "label": )" + deepList + "}]"),
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(i);
        const std::string name = "Deep" + std::to_string(i);
        assets_.write("scenes/" + name + ".json", refused[i]);
        EXPECT_FALSE(engine_->loadScene(name));
        const std::string error = lastError();
        EXPECT_NE(error.find(name + ".json"), std::string::npos) << error;
        // The cases word the start of this message differently in part, so only the words they
        // share are looked for.
        EXPECT_NE(error.find("nest deeper than"), std::string::npos) << error;
        EXPECT_NE(engine_->findByPath("Room"), nullptr);
    }

    // The same depth handed to the loader as parsed JSON, as a copy made in memory could be: the
    // builder walks it without recursion and stops at the cap.
    engine::Json inner = {{"name", "L50000"}};
    for (std::size_t level = 49999; level >= 1; --level) {
        engine::Json outer = {{"name", "L" + std::to_string(level)}, {"children", engine::Json::array()}};
        // Moved, because copying a JSON value goes down through all its levels by recursion, which
        // is just what this depth does not allow.
        outer["children"].push_back(std::move(inner));
        inner = std::move(outer);
    }
    engine::Json file = {{"objects", engine::Json::array()}};
    file["objects"].push_back(std::move(inner));
    // Goes straight to the loader, past the reading of a file, so the refusal has to come from the
    // code that builds the objects. A result without a value means refused.
    EXPECT_FALSE(engine::SceneLoader(*engine_).stage(file, "scenes/Memory.json").has_value());
    EXPECT_NE(lastError().find("objects nest deeper than"), std::string::npos);
}

}  // namespace
