/*
 * Exercises a key-value store of ints, floats and strings that lives in memory and is saved as one
 * JSON object. Values go through the setters, flush() and a second store opened on the same file,
 * so what reached the disk is judged by reading it back. log.take() hands over the lines so far
 * and empties the log, which ties an error to the step just done. Later tests cover unreadable
 * files, members that do not fit, failed writes and refused values. Setters and getters work
 * without open(), but a test that flushes calls open() first.
 */
#include "platform/storage/Preferences.h"

#include "platform/encoding/Utf.h"
#include "platform/storage/Files.h"
#include "platform/storage/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using test::hasErrorWith;
using test::namesIn;
using test::readFile;
using test::TempDir;
using test::writeFile;

class PreferencesTest : public ::testing::Test {
  protected:
    // Recorded lines can still be collected with log.take(); the tests depend on that.
    PreferencesTest() { log.setEcho(false); }

    // A new store over the same file, as the next run of the app opens it.
    std::unique_ptr<Preferences> restarted() {
        // The caller has to flush first: the new store knows nothing of what prefs still holds in
        // memory.
        auto next = std::make_unique<Preferences>(files, log);
        // ASSERT_TRUE needs a function returning void, so a failed open is recorded here and the
        // test carries on with the store it gets.
        EXPECT_TRUE(next->open(path));
        return next;
    }

    // Members are built in this order and destroyed in reverse: log comes before files and prefs,
    // which are given it, and dir before path, which is made from it. Moving one up would use
    // another before it exists.
    Log log;
    Files files{log};
    TempDir dir;
    std::filesystem::path path = dir / "prefs.json";
    Preferences prefs{files, log};
};

// The file does not exist yet, and that counts as a normal first run: open() succeeds and logs
// nothing.
TEST_F(PreferencesTest, MissingKeysGiveTheDefault) {
    ASSERT_TRUE(prefs.open(path));
    EXPECT_EQ(prefs.getInt("Toys3_scrollmentes"), 0);
    EXPECT_EQ(prefs.getFloat("elephantbestTime"), 0.0f);
    EXPECT_EQ(prefs.getString("language"), "");
    EXPECT_EQ(prefs.getInt("skymat", 7), 7);
    EXPECT_EQ(prefs.getFloat("Toys3_scrollpos", 0.5f), 0.5f);
    EXPECT_EQ(prefs.getString("HASH", "NO_HASH_GENERATED"), "NO_HASH_GENERATED");
    EXPECT_FALSE(prefs.hasKey("language"));
    // Asking for a key with a default does not store that default, so there is still nothing to
    // write.
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PreferencesTest, KeepsEachType) {
    prefs.setInt("padloColor", 3);
    prefs.setFloat("elephantbestTime", 12.5f);
    prefs.setString("elephantosztalyzat", "gold");
    EXPECT_EQ(prefs.getInt("padloColor"), 3);
    EXPECT_EQ(prefs.getFloat("elephantbestTime"), 12.5f);
    EXPECT_EQ(prefs.getString("elephantosztalyzat"), "gold");
    EXPECT_TRUE(prefs.hasKey("padloColor"));
}

// No conversion takes place, even though the three values all read as 3. The defaults -1 and
// "none" differ from whatever a conversion would give, so a converted 3 could not pass for a
// default.
TEST_F(PreferencesTest, AKeyOfAnotherTypeGivesTheDefault) {
    prefs.setInt("int", 3);
    prefs.setFloat("float", 3.0f);
    prefs.setString("text", "3");
    EXPECT_EQ(prefs.getFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(prefs.getString("int", "none"), "none");
    EXPECT_EQ(prefs.getInt("float", -1), -1);
    EXPECT_EQ(prefs.getString("float", "none"), "none");
    EXPECT_EQ(prefs.getInt("text", -1), -1);
    EXPECT_EQ(prefs.getFloat("text", -1.0f), -1.0f);
}

// A key has one value and one type at a time. After a write of another type the old getter falls
// back to its default, so no earlier value stays behind under the same name.
TEST_F(PreferencesTest, AWriteReplacesAValueOfAnyType) {
    prefs.setInt("key", 1);
    prefs.setString("key", "text");
    EXPECT_EQ(prefs.getInt("key", -1), -1);
    EXPECT_EQ(prefs.getString("key"), "text");
    prefs.setFloat("key", 2.5f);
    EXPECT_EQ(prefs.getString("key", "none"), "none");
    EXPECT_EQ(prefs.getFloat("key"), 2.5f);
    prefs.setInt("key", 4);
    EXPECT_EQ(prefs.getFloat("key", -1.0f), -1.0f);
    EXPECT_EQ(prefs.getInt("key"), 4);
}

TEST_F(PreferencesTest, KeysAreCaseSensitive) {
    prefs.setInt("Toys", 1);
    EXPECT_FALSE(prefs.hasKey("toys"));
}

TEST_F(PreferencesTest, DeletesOneKeyOrAll) {
    prefs.setString("toys", "elephant");
    prefs.setString("language", "hu");
    prefs.setInt("skymat", 1);
    prefs.deleteKey("toys");
    EXPECT_FALSE(prefs.hasKey("toys"));
    EXPECT_TRUE(prefs.hasKey("language"));
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("language"));
    EXPECT_FALSE(prefs.hasKey("skymat"));
    // Starts as JSON null, so equality with an empty object also shows that toJson() turns an
    // empty store into {} and does not leave its argument as it was.
    nlohmann::json all;
    prefs.toJson(all);
    EXPECT_EQ(all, nlohmann::json::object());
}

TEST_F(PreferencesTest, SurvivesARestart) {
    ASSERT_TRUE(prefs.open(path));
    prefs.setString("toys", "elephant");
    prefs.setString("language", "hu");
    prefs.setString("HASH", std::string(64, 'a'));
    prefs.setInt("Backgroundcolor", 2);
    prefs.setFloat("elephantbestTime", 61.25f);
    // Key and value are both outside ASCII, so UTF-8 has to survive the trip on either side of the
    // colon.
    prefs.setString("név", "őű");
    ASSERT_TRUE(prefs.flush());

    const auto next = restarted();
    EXPECT_EQ(next->getString("toys"), "elephant");
    EXPECT_EQ(next->getString("language"), "hu");
    EXPECT_EQ(next->getString("HASH"), std::string(64, 'a'));
    EXPECT_EQ(next->getInt("Backgroundcolor"), 2);
    EXPECT_EQ(next->getFloat("elephantbestTime"), 61.25f);
    EXPECT_EQ(next->getString("név"), "őű");
    EXPECT_FALSE(next->dirty());
    EXPECT_TRUE(log.take().empty());
}

TEST_F(PreferencesTest, DeleteAllSurvivesARestart) {
    ASSERT_TRUE(prefs.open(path));
    prefs.setInt("skymat", 1);
    // Puts the key on disk first. Without this flush the key would be missing after the restart
    // even if deleteAll() never reached the file.
    ASSERT_TRUE(prefs.flush());
    prefs.deleteAll();
    ASSERT_TRUE(prefs.flush());
    EXPECT_FALSE(restarted()->hasKey("skymat"));
}

// The type is kept solely by how the number is written: 3.0f has to appear with a fraction or
// exponent, since a bare 3 would parse as an integer and getFloat() would then give its default.
TEST_F(PreferencesTest, FloatsAndIntegersStayApartInTheFile) {
    ASSERT_TRUE(prefs.open(path));
    prefs.setFloat("float", 3.0f);
    prefs.setInt("int", 3);
    ASSERT_TRUE(prefs.flush());
    const auto written = nlohmann::json::parse(readFile(path));
    EXPECT_TRUE(written["float"].is_number_float());
    EXPECT_TRUE(written["int"].is_number_integer());

    const auto next = restarted();
    EXPECT_EQ(next->getFloat("float"), 3.0f);
    EXPECT_EQ(next->getInt("float", -1), -1);
    EXPECT_EQ(next->getInt("int"), 3);
    EXPECT_EQ(next->getFloat("int", -1.0f), -1.0f);
}

TEST_F(PreferencesTest, EveryValueReadsBackExactly) {
    // Covers both zeros, fractions with no exact binary form, and the ends of the float range;
    // 1e-45f rounds to the smallest subnormal, far below FLT_MIN.
    const std::vector<std::pair<std::string, float>> floats = {
        {"zero", 0.0f},         {"negativeZero", -0.0f}, {"tenth", 0.1f},
        {"third", 1.0f / 3.0f}, {"bestTime", 61.25f},    {"negative", -2.5f},
        {"large", 1e10f},       {"smallest", 1e-45f},    {"smallestNormal", FLT_MIN},
        {"max", FLT_MAX},       {"lowest", -FLT_MAX},    {"fourDigits", 0.3333f},
    };
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"intZero", 0},
        {"intOne", 1},
        {"intMinusOne", -1},
        {"intMin", std::numeric_limits<std::int32_t>::min()},
        {"intMax", std::numeric_limits<std::int32_t>::max()},
    };
    ASSERT_TRUE(prefs.open(path));
    for (const auto& [key, value] : floats) {
        prefs.setFloat(key, value);
    }
    for (const auto& [key, value] : ints) {
        prefs.setInt(key, value);
    }
    ASSERT_TRUE(prefs.flush());

    const auto next = restarted();
    for (const auto& [key, value] : floats) {
        SCOPED_TRACE(key);
        // Compares bits because -0.0f == 0.0f would hide a lost sign. The NAN default has a bit
        // pattern that no listed value has, so a missing key fails too, "zero" included.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(next->getFloat(key, NAN)),
                  std::bit_cast<std::uint32_t>(value));
    }
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        // 12345 is not among the stored values, so a key that got lost cannot pass by way of its
        // default.
        EXPECT_EQ(next->getInt(key, 12345), value);
    }
    // The shortest decimal that gives the float back, not the double nearest to it.
    EXPECT_NE(readFile(path).find("\"tenth\": 0.1,"), std::string::npos);
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Among these are texts that are no JSON, a cut-off object, valid JSON whose top level is an
    // array or a string, and a string ending in a lone UTF-8 lead byte.
    const std::vector<std::string> contents = {
        "",
        "not json",
        R"({"toys": "elephant")",
        R"(["toys", "elephant"])",
        R"("elephant")",
        "{\"toys\": \"\xC3\"}",
        // Past the double range the parser gives up on the whole text, not only on the number.
        R"({"HASH": "abc", "elephantbestTime": 1e999})",
        R"({"skymat": -1e999})",
        // One member nested far too deep: logging it as dropped would overflow the stack.
        R"({"HASH": "abc", "deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const std::string& content : contents) {
        // Cut to 60 characters, as the nested case is over 200000 long.
        SCOPED_TRACE(content.substr(0, 60));
        // A folder of its own for each case, so the file set aside is numbered 1 every time and
        // the folder listing shows this case alone.
        TempDir caseDir;
        const auto file = caseDir / "prefs.json";
        writeFile(file, content);
        Preferences store(files, log);
        // False reports the loss of the old contents, yet the store remains usable: it is empty
        // and has nothing to write.
        EXPECT_FALSE(store.open(file));
        nlohmann::json all;
        store.toJson(all);
        EXPECT_EQ(all, nlohmann::json::object());
        EXPECT_FALSE(store.dirty());
        // The exact set also shows that prefs.json itself is gone: the file was moved, not copied.
        EXPECT_EQ(namesIn(caseDir.path()), std::set<std::string>{"prefs.json.corrupt-1"});
        EXPECT_EQ(readFile(caseDir / "prefs.json.corrupt-1"), content);
        const std::vector<LogLine> lines = log.take();
        EXPECT_TRUE(hasErrorWith(lines, {file.string(), (caseDir / "prefs.json.corrupt-1").string()}));
        // The console passes log lines on as JSON, which holds UTF-8 only.
        for (const LogLine& line : lines) {
            EXPECT_TRUE(isValidUtf8(line.text)) << line.text;
        }
    }
}

TEST_F(PreferencesTest, AValueTheStoreCannotHoldCostsOnlyItsOwnKey) {
    // The numbers are well-formed JSON but too big for their type: 4294967296 is 2^32, which would
    // wrap to 0 in 32 bits, -2147483649 is one below the int minimum, and 1e39 passes FLT_MAX
    // (about 3.4e38) while still fitting a double.
    const std::vector<std::pair<std::string, std::string>> members = {
        {"skymat", "true"},          {"padloColor", "null"},
        {"toys", R"(["elephant"])"}, {"toys", R"({"name": "elephant"})"},
        {"skymat", "4294967296"},    {"skymat", "-2147483649"},
        {"Toys3_scrollpos", "1e39"}, {"elephantbestTime", "1e300"},
    };
    for (const auto& [key, value] : members) {
        SCOPED_TRACE(key + ": " + value);
        TempDir caseDir;
        const auto file = caseDir / "prefs.json";
        // Three good members come first and the bad one last, for example "skymat": true, so the
        // good ones show that the rest of the object is kept.
        const std::string content =
            R"({"HASH": "abc", "elephantosztalyzat": "gold", "duckbestTime": 12.5, ")" + key +
            "\": " + value + "}";
        writeFile(file, content);
        Preferences store(files, log);
        EXPECT_TRUE(store.open(file));
        EXPECT_EQ(store.getString("HASH"), "abc");
        EXPECT_EQ(store.getString("elephantosztalyzat"), "gold");
        EXPECT_EQ(store.getFloat("duckbestTime"), 12.5f);
        EXPECT_FALSE(store.hasKey(key));
        EXPECT_EQ(store.getInt(key, 7), 7);
        // Dropping a member while loading does not count as a change. If it did, the next flush
        // would rewrite the file without that member.
        EXPECT_FALSE(store.dirty());
        // Nothing is moved aside: the file still holds the player's progress.
        EXPECT_EQ(namesIn(caseDir.path()), std::set<std::string>{"prefs.json"});
        EXPECT_EQ(readFile(file), content);
        const std::vector<LogLine> lines = log.take();
        // One line per dropped member, and none for the three good ones.
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_TRUE(hasErrorWith(lines, {file.string(), key}));
    }
}

// The number goes up to the first free name: corrupt-1 is taken, so the new file becomes
// corrupt-2.
TEST_F(PreferencesTest, AnEarlierCorruptFileIsNeverOverwritten) {
    writeFile(dir / "prefs.json.corrupt-1", "first");
    writeFile(path, "second");
    EXPECT_FALSE(prefs.open(path));
    EXPECT_EQ(readFile(dir / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(readFile(dir / "prefs.json.corrupt-2"), "second");

    // The store goes on: the next flush writes a good file in the old one's place.
    prefs.setInt("skymat", 1);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(restarted()->getInt("skymat"), 1);
}

TEST_F(PreferencesTest, FlushWritesOnlyWhenSomethingChanged) {
    // Written by hand: a flush would write it differently.
    writeFile(path, R"({"skymat":1})");
    ASSERT_TRUE(prefs.open(path));
    EXPECT_FALSE(prefs.dirty());
    EXPECT_TRUE(prefs.flush());
    // The compact spelling is still there, byte for byte, so the flush returned true without
    // writing.
    EXPECT_EQ(readFile(path), R"({"skymat":1})");

    // Writing the value already stored, or deleting a missing key, changes nothing.
    prefs.setInt("skymat", 1);
    prefs.deleteKey("padloColor");
    EXPECT_FALSE(prefs.dirty());

    prefs.setInt("skymat", 0);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.dirty());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(restarted()->getInt("skymat", -1), 0);

    // With the file gone, a flush that wrote regardless of dirty() would bring it back.
    std::filesystem::remove(path);
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PreferencesTest, AFailedFlushIsLoggedOnceAndTriedAfterTheNextChange) {
    // A plain file stands where the parent folder would be, so the folder cannot be made and the
    // write has to fail. open() still succeeds, as there is no prefs.json to read.
    const auto blocked = dir / "blocked";
    writeFile(blocked, "a file where the folder should be");
    const auto file = blocked / "prefs.json";
    ASSERT_TRUE(prefs.open(file));
    prefs.setInt("skymat", 1);
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(hasErrorWith(log.take(), {file.string()}));
    // The change is not lost: the store stays dirty after the failure.
    EXPECT_TRUE(prefs.dirty());

    // Still fails, but silently. Without this rule a caller flushing at short intervals would fill
    // the log with the same error.
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(log.take().empty());

    // With the obstacle removed the flush can make the folder. The new change sets off the retry,
    // which also writes skymat from the failed attempt.
    std::filesystem::remove(blocked);
    prefs.setInt("padloColor", 2);
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.dirty());
    // restarted() opens path, and this test uses another file.
    const auto next = std::make_unique<Preferences>(files, log);
    ASSERT_TRUE(next->open(file));
    EXPECT_EQ(next->getInt("skymat"), 1);
    EXPECT_EQ(next->getInt("padloColor"), 2);
}

TEST_F(PreferencesTest, RefusesWhatTheFileCouldNotHold) {
    prefs.setFloat("elephantbestTime", 5.0f);
    // A refused write leaves the earlier value in place; it neither clears the key nor stores a
    // substitute. JSON has no spelling for NaN or infinity.
    prefs.setFloat("elephantbestTime", NAN);
    prefs.setFloat("elephantbestTime", INFINITY);
    EXPECT_EQ(prefs.getFloat("elephantbestTime"), 5.0f);
    EXPECT_TRUE(hasErrorWith(log.take(), {"elephantbestTime", "finite"}));

    // 0xC3 starts a two-byte UTF-8 sequence and nothing follows it.
    prefs.setString("language", "\xC3");
    EXPECT_FALSE(prefs.hasKey("language"));
    EXPECT_TRUE(hasErrorWith(log.take(), {"language", "UTF-8"}));

    prefs.setInt("\xFF", 1);
    // The bad byte appears in the log escaped as \xff, which keeps the log line itself valid
    // UTF-8.
    EXPECT_TRUE(hasErrorWith(log.take(), {"\"\\xff\"", "UTF-8"}));
    nlohmann::json all;
    prefs.toJson(all);
    // Just elephantbestTime is left; neither refused string nor refused key got in.
    EXPECT_EQ(all.size(), 1u);
}

// The three bytes EF BB BF before the brace are the UTF-8 byte order mark. They must not make the
// file count as corrupt.
TEST_F(PreferencesTest, ReadsAFileWithAByteOrderMark) {
    writeFile(path, "\xEF\xBB\xBF{\"language\": \"hu\"}");
    ASSERT_TRUE(prefs.open(path));
    EXPECT_EQ(prefs.getString("language"), "hu");
}

TEST_F(PreferencesTest, ToJsonHoldsEveryKeyWithItsType) {
    prefs.setInt("skymat", 1);
    prefs.setFloat("Toys3_scrollpos", 0.25f);
    prefs.setString("toys", "elephant");
    // Starts as an array to show that toJson() replaces what it is given and does not add to it.
    nlohmann::json all = nlohmann::json::array();
    prefs.toJson(all);
    EXPECT_EQ(all, nlohmann::json::parse(R"({"skymat": 1, "Toys3_scrollpos": 0.25, "toys": "elephant"})"));
    EXPECT_TRUE(all["Toys3_scrollpos"].is_number_float());
}

}  // namespace
}  // namespace engine
