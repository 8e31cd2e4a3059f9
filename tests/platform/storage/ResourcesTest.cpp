/*
 * Checks how names and authored paths become files below a root folder, and how JSON files there
 * are loaded. resolve takes a folder and a single name, resolveAsset a relative path with slashes;
 * both answer nullopt and log an error when the input is refused. loadJson refuses such paths too,
 * returns a shared pointer to the parsed document, or null after logging the reason, and gives the
 * same document again for as long as somebody holds it.
 */
#include "platform/storage/Resources.h"

#include "platform/storage/Files.h"
#include "platform/storage/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using test::hasErrorWith;
using test::TempDir;
using test::writeFile;

// dir is declared last, yet setRoot may use it: the constructor's body runs after all members are
// built.
class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() {
        log.setEcho(false);
        resources.setRoot(dir.path());
    }

    Log log;
    Files files{log};
    Resources resources{files, log};
    TempDir dir;
};

TEST_F(ResourcesTest, ResolvesANameInsideItsFolder) {
    EXPECT_EQ(resources.resolve("Jatekok", "elephant"), dir / "Jatekok/elephant");
    // The extension is passed separately and added to the name as it stands.
    EXPECT_EQ(resources.resolve("Jatekok", "elephant", ".json"), dir / "Jatekok/elephant.json");
    EXPECT_EQ(resources.resolve("JatekKepek", "teknős"), dir / "JatekKepek/teknős");
    // Dots that do not make "." or ".." stay inside the folder.
    EXPECT_EQ(resources.resolve("Jatekok", "..."), dir / "Jatekok/...");
    EXPECT_EQ(resources.resolve("Jatekok", ".hidden"), dir / "Jatekok/.hidden");
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ResourcesTest, RefusesANameThatWouldLeaveItsFolder) {
    // name is a std::string and not a pointer, because one row holds a zero byte that would end a
    // C string early.
    struct Case {
        std::string name;
        std::string logged;  // how the error line shows the name
    };
    // A name has to be one plain path component, so separators of both kinds are refused even
    // where the result would stay inside, as with a/b. The last row has 14 bytes: 8 for elephant,
    // the zero, and 5 for .json; the log shows the zero as \x00.
    const std::vector<Case> cases = {
        {"", "\"\""},
        {".", "\".\""},
        {"..", "\"..\""},
        {"../Menu", "\"../Menu\""},
        {"/etc/passwd", "\"/etc/passwd\""},
        {"a/b", "\"a/b\""},
        {"..\\player.txt", "\"..\\player.txt\""},
        {std::string("elephant\0.json", 14), "\"elephant\\x00.json\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        EXPECT_EQ(resources.resolve("Jatekok", c.name), std::nullopt);
        EXPECT_TRUE(hasErrorWith(log.take(), {c.logged, "Jatekok"}));
    }
}

TEST_F(ResourcesTest, ResolvesAnAuthoredPath) {
    // Unlike a name, an authored path may contain folders.
    EXPECT_EQ(resources.resolveAsset("materials/bar.json"), dir / "materials/bar.json");
    EXPECT_EQ(resources.resolveAsset("scenes/Menu.json"), dir / "scenes/Menu.json");
    EXPECT_EQ(resources.resolveAsset("catalogue.json"), dir / "catalogue.json");
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ResourcesTest, RefusesAnAuthoredPathThatWouldLeaveTheAssets) {
    // The rule goes by the form of the path, not by where it ends up: "materials/.." and
    // "./bar.json" would stay below the root and are refused all the same. So are empty
    // components, as in "materials//bar.json" or after a trailing slash.
    const std::vector<std::string> paths = {
        "",
        "/etc/passwd",
        "../player.txt",
        "materials/../../x",
        "materials/..",
        "materials//bar.json",
        "./bar.json",
        "materials/",
        "a\\b",
        std::string("a\0b", 3),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(resources.resolveAsset(path), std::nullopt);
        EXPECT_TRUE(hasErrorWith(log.take(), {"refused asset path"}));
    }
    // The return value is of no interest here, just that the line quotes the path.
    resources.resolveAsset("../player.txt");
    EXPECT_TRUE(hasErrorWith(log.take(), {"\"../player.txt\""}));
}

TEST_F(ResourcesTest, LoadsAJsonFileOnceAndSharesIt) {
    std::filesystem::create_directories(dir / "materials");
    writeFile(dir / "materials/bar.json", R"({"_BaseColor": [1, 0.5, 0, 1]})");
    const auto first = resources.loadJson("materials/bar.json");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["_BaseColor"][1], 0.5);

    writeFile(dir / "materials/bar.json", R"({"_BaseColor": [0, 0, 0, 1]})");
    // The pointers are compared, not the contents: first is still held, so the same document comes
    // back although the file has changed.
    EXPECT_EQ(resources.loadJson("materials/bar.json"), first);

    // A new root is a new set of files.
    resources.setRoot(dir.path());
    const auto reloaded = resources.loadJson("materials/bar.json");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ((*reloaded)["_BaseColor"][0], 0);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ResourcesTest, AJsonFileNothingHoldsIsFreedAndReadAgain) {
    writeFile(dir / "bar.json", R"({"a": 1})");
    // The returned pointer is a temporary and dies with this statement. That weak has expired
    // shows that resources keeps no owning pointer of its own.
    std::weak_ptr<const nlohmann::json> weak = resources.loadJson("bar.json");
    EXPECT_TRUE(weak.expired());

    writeFile(dir / "bar.json", R"({"a": 2})");
    const auto reread = resources.loadJson("bar.json");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ((*reread)["a"], 2);
}

TEST_F(ResourcesTest, AMissingJsonFileIsLoggedWithItsPath) {
    EXPECT_EQ(resources.loadJson("scenes/Nowhere.json"), nullptr);
    EXPECT_TRUE(hasErrorWith(log.take(), {(dir / "scenes/Nowhere.json").string()}));
}

TEST_F(ResourcesTest, AParseErrorIsLoggedWithTheFileAndThePosition) {
    // Bytes are counted from 1: the first comma is byte 8, and the second one, where the parser
    // stops, is byte 9.
    writeFile(dir / "broken.json", R"({"a": 1,, "b": 2})");
    EXPECT_EQ(resources.loadJson("broken.json"), nullptr);
    EXPECT_TRUE(hasErrorWith(log.take(), {(dir / "broken.json").string(), "byte 9", "parse error"}));

    // A failure is not kept: the file, once fixed, loads.
    writeFile(dir / "broken.json", R"({"a": 1, "b": 2})");
    EXPECT_NE(resources.loadJson("broken.json"), nullptr);
}

TEST_F(ResourcesTest, EveryErrorOfTheParserRefusesTheFileWithOneLine) {
    // The library throws a different exception type for a number past the double range than for a
    // syntax error such as an empty text, so handling parse errors alone would let the first three
    // through.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"scale": 1e999})", "number overflow"},
        {R"({"scale": -1e400})", "number overflow"},
        {R"([0, [1e999]])", "number overflow"},
        {"", "parse error"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        writeFile(dir / "odd.json", text);
        EXPECT_EQ(resources.loadJson("odd.json"), nullptr);
        const auto lines = log.take();
        // One failure gives one line, not one from the parser and another from the loader.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(hasErrorWith(lines, {(dir / "odd.json").string(), reason}));
    }
}

TEST_F(ResourcesTest, NestingIsCappedAndBracketsInTextsDoNotCount) {
    const std::size_t cap = Resources::kMaxJsonDepth;
    // nested(2, "x") gives [[x]], so depth is the exact number of levels.
    const auto nested = [](std::size_t depth, const std::string& inside) {
        return std::string(depth, '[') + inside + std::string(depth, ']');
    };
    // Counted as structure, these nine opening brackets would push the file past the cap. The
    // escaped quote must not end the text either, or the last three would be counted.
    const std::string brackets = "\"[[[{{{\\\"[[[\"";  // one text holding brackets and an escaped quote
    writeFile(dir / "deepest.json", nested(cap, brackets));
    ASSERT_NE(resources.loadJson("deepest.json"), nullptr);
    EXPECT_TRUE(log.take().empty());

    // The first depth is the smallest one over the cap, the second is far beyond it.
    for (const std::size_t depth : {cap + 1, std::size_t{100000}}) {
        SCOPED_TRACE(depth);
        writeFile(dir / "deeper.json", nested(depth, ""));
        EXPECT_EQ(resources.loadJson("deeper.json"), nullptr);
        const auto lines = log.take();
        ASSERT_EQ(lines.size(), 1u);
        // The files begin with nothing but opening brackets, so the bracket at byte cap + 1 is the
        // first one too deep. The position is the same for both depths, which shows that reading
        // stops there.
        EXPECT_TRUE(hasErrorWith(lines, {(dir / "deeper.json").string(), "byte " + std::to_string(cap + 1),
                                         "nest deeper than " + std::to_string(cap) + " levels"}));
    }
}

TEST_F(ResourcesTest, ARefusedPathLoadsNothing) {
    // The error quotes the path as it was given, since no full path was made from it.
    EXPECT_EQ(resources.loadJson("../outside.json"), nullptr);
    EXPECT_TRUE(hasErrorWith(log.take(), {"\"../outside.json\""}));
}

}  // namespace
}  // namespace engine
