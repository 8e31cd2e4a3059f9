/*
 * Checks that a component's field table governs how its values are read from a scene file, checked
 * at the start, changed by operations and copied. Needy declares such a table; the fixture
 * registers it, writes scene JSON into a temporary folder and loads it through the engine. A value
 * that a field cannot hold makes the load fail, while an empty required field lets it succeed and
 * is logged once frames run.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// A component that cannot work without its target, reads two cues by position and takes numbers.
class Needy : public engine::Component {
    ENGINE_COMPONENT(Needy)
  public:
    static const engine::FieldTable& fields() {
        // Built on the first call and shared by all Needy components, so the operations get their
        // component as an argument and capture nothing. The order of the slot names gives the
        // positions: opening is 0, middle 1, closing 2. An operation's second parameter decides
        // how its text is read, as a number for Scale and as true or false for Skip.
        static const engine::FieldTable table =
            engine::FieldTable::of<Needy>()
                .ref("target", &Needy::target, engine::Required::yes)
                .slots("cues", &Needy::cues, {"opening", "middle", "closing"})
                .add("delay", &Needy::delay, engine::Unit::seconds)
                .op("Scale", [](Needy& n, float by) { n.delay *= by; })
                .op("Skip", [](Needy& n, bool skip) { n.skipped = skip; });
        return table;
    }

    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<engine::Object>> cues;
    // This value stays when a scene file leaves the field out.
    float delay = 1.0f;
    bool skipped = false;
};

class FieldTableTest : public ::testing::Test {
  protected:
    // The folder is declared before the engine, so it exists when the engine is given its path and
    // is destroyed after the engine.
    FieldTableTest() : engine_(assets_.path()) {
        engine_->registry().add<Needy>();
        engine_->registry().add<Recorder>();
    }

    // Loads a scene of the cue objects A, B, C and one object "Brain" carrying `components`. Each
    // load has a file of its own, as the engine keeps the files it has read.
    bool load(const std::string& components) {
        const std::string name = "Room" + std::to_string(loads_++);
        assets_.write("scenes/" + name + ".json", sceneWith(components));
        // False means that the file was refused; errors() then gives the reason.
        return engine_->loadScene(name);
    }

    // The text lands inside the array brackets, so a caller may pass several components with
    // commas between them.
    static std::string sceneWith(const std::string& components) {
        return R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "Brain", "components": [)" +
               components + "]}]}";
    }

    // Taking the lines empties the log, so each call returns the errors since the last one, and
    // lines of other levels are dropped with them.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& line : engine_->log().take()) {
            if (line.level == engine::LogLevel::Error) {
                out.push_back(line.text);
            }
        }
        return out;
    }

    // Call this only after a load that put a Needy on "Brain", as neither pointer is checked. Look
    // the component up again after another load.
    Needy& needy() { return *engine_->findByPath("Brain")->getComponent<Needy>(); }

    TempDir assets_;
    TestEngine engine_;
    int loads_ = 0;
};

TEST_F(FieldTableTest, WhatARequiredFieldLacksIsNamedOnceWhenTheComponentStarts) {
    // A null entry counts as empty just like one beyond the end of a short list. Entries are
    // numbered from 0, and the messages follow the order of the table, target before cues.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {R"({"type": "Needy", "target": "A", "cues": ["A", "B", "C"]})", {}},
        {R"({"type": "Needy", "cues": ["A", "B", "C"]})", {"Needy on 'Brain': 'target' is not set"}},
        {R"({"type": "Needy", "target": "A", "cues": ["A"]})",
         {"Needy on 'Brain': 'cues' has nothing in its entries 1 (middle), 2 (closing)"}},
        {R"({"type": "Needy", "cues": ["A", null, "C"]})",
         {"Needy on 'Brain': 'target' is not set",
          "Needy on 'Brain': 'cues' has nothing in its entries 1 (middle)"}},
    };
    for (const auto& [component, expected] : cases) {
        SCOPED_TRACE(component);
        // The file name is the same for each case and an engine keeps the files it has read, so a
        // shared engine would go on using the first case's text.
        TestEngine fresh(assets_.path());
        fresh->registry().add<Needy>();
        assets_.write("scenes/Room.json", sceneWith(component));
        ASSERT_TRUE(fresh->loadScene("Room"));
        // Drops what the load itself logged, so that only lines from the frames are compared.
        fresh->log().take();
        // One frame would be enough to start the component; the other two would show a message
        // that is repeated on each frame.
        fresh.step(3);
        std::vector<std::string> seen;
        for (const auto& line : fresh->log().take()) {
            seen.push_back(line.text);
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(FieldTableTest, SlotsMayBeWrittenByNameAndAnUnknownNameRefusesTheFile) {
    // The names decide the positions, not their order in the file. The middle slot is left out but
    // still gets an empty entry, so the size is 3.
    ASSERT_TRUE(load(R"({"type": "Needy", "target": "A", "cues": {"closing": "C", "opening": "A"}})"));
    const std::vector<engine::Ref<engine::Object>>& cues = needy().cues;
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[0]->name(), "A");
    EXPECT_FALSE(cues[1]);
    EXPECT_EQ(cues[2]->name(), "C");

    EXPECT_FALSE(load(R"({"type": "Needy", "cues": {"opening": "A", "finale": "C"}})"));
    const std::vector<std::string> refused = errors();
    ASSERT_FALSE(refused.empty());
    EXPECT_NE(refused.back().find("field 'cues': no slot named 'finale'"), std::string::npos)
        << refused.back();
}

TEST_F(FieldTableTest, AuthoredNumbersOutsideTheirRangeAreRefusedNotWrapped) {
    // 4294967299 is 2^32 + 3 and would wrap to 3 in 32 bits; -2147483649 is one below the smallest
    // 32-bit integer. 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Recorder", "count": 4294967299})",
         "field 'count': the whole number 4294967299 is out of range"},
        {R"({"type": "Recorder", "count": -2147483649})", "is out of range"},
        {R"({"type": "Needy", "delay": 1e39})",
         "field 'delay': the number 1e+39 is out of range (in seconds)"},
    };
    for (const auto& [component, message] : cases) {
        SCOPED_TRACE(component);
        EXPECT_FALSE(load(component));
        const std::vector<std::string> refused = errors();
        ASSERT_FALSE(refused.empty());
        EXPECT_NE(refused.back().find(message), std::string::npos) << refused.back();
    }
    // The largest 32-bit integer is still accepted, so the limit itself belongs to the range.
    ASSERT_TRUE(load(R"({"type": "Recorder", "count": 2147483647})"));
    EXPECT_EQ(engine_->findByPath("Brain")->getComponent<Recorder>()->count, 2147483647);
}

TEST_F(FieldTableTest, OperationArgumentsAreReadWholeAndWithinRange) {
    // The required cues are left out, yet the load succeeds: they are checked when the component
    // starts, and no frame runs in this test.
    ASSERT_TRUE(load(R"({"type": "Needy", "target": "A"}, {"type": "Recorder"})"));
    engine::Component& recorder = *engine_->findByPath("Brain")->getComponent<Recorder>();
    const engine::FieldTable::Operation& add = *Recorder::fields().operation("Add");
    const engine::FieldTable::Operation& scale = *Needy::fields().operation("Scale");
    const engine::FieldTable::Operation& skip = *Needy::fields().operation("Skip");
    struct Case {
        // The cases refer to the live components, so the effects of accepted calls add up from one
        // case to the next.
        const engine::FieldTable::Operation& operation;
        engine::Component& on;
        const char* argument;
        bool accepted;
    };
    // The text must be a value from its first character to its last, so spaces, a plus sign, hex
    // digits and a decimal comma are refused. An exponent is fine, but "nan" and "inf" are not,
    // and a bool takes "true" but not "1".
    const Case cases[] = {
        {add, recorder, "3", true},      {add, recorder, "-2", true},    {add, recorder, " 3", false},
        {add, recorder, "3 ", false},    {add, recorder, "+3", false},   {add, recorder, "4294967299", false},
        {add, recorder, "", false},      {add, recorder, "0x10", false}, {scale, needy(), "2.5", true},
        {scale, needy(), "1e1", true},   {scale, needy(), "nan", false}, {scale, needy(), "inf", false},
        {scale, needy(), "1e39", false}, {scale, needy(), "2,5", false}, {skip, needy(), "true", true},
        {skip, needy(), "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation.name) + " \"" + c.argument + "\"");
        if (c.accepted) {
            EXPECT_NO_THROW(c.operation.call(c.on, c.argument));
        } else {
            EXPECT_THROW(c.operation.call(c.on, c.argument), engine::FieldError);
        }
    }
    // Only the accepted calls changed anything.
    EXPECT_EQ(engine_->findByPath("Brain")->getComponent<Recorder>()->count, 1);
    // The count above is 3 - 2 = 1, and the delay is its default times both accepted factors, 1 *
    // 2.5 * 10 = 25. A refused call that still wrote its value would disturb these results.
    EXPECT_FLOAT_EQ(needy().delay, 25.0f);
    EXPECT_TRUE(needy().skipped);
}

TEST_F(FieldTableTest, ACopyTakesEveryFieldThroughTheSharedTable) {
    // The target is the object itself, inside the tree to be copied, while the cues lie outside
    // it. The delay differs from its default of 1, so a newly made component could not pass for a
    // copy.
    ASSERT_TRUE(load(R"({"type": "Needy", "target": "Brain", "cues": ["A", "B", "C"], "delay": 0.5})"));
    engine::Object& copy = engine_->instantiate(*engine_->findByPath("Brain"));
    const Needy& made = *copy.getComponent<Needy>();
    EXPECT_EQ(made.target.get(), &copy);  // a reference into the copied tree follows the copy
    ASSERT_EQ(made.cues.size(), 3u);
    EXPECT_EQ(made.cues[1]->name(), "B");
    EXPECT_FLOAT_EQ(made.delay, 0.5f);
}

}  // namespace
