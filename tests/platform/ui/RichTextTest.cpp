/*
 * Checks how RichText splits a text with colour tags into runs of one colour each, and how it
 * reads a hex colour. Both tests are tables that call the functions directly, so no engine or
 * assets are needed. The base colour passed to parse holds until a tag changes it and comes back
 * when the tags are closed.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

using engine::Color;
using engine::RichText;
using engine::TextRun;

namespace {

// Half transparent, unlike the colours of the six-digit tags, so the tests also show that such a
// tag sets the alpha to 1 and does not keep the base's.
const Color kBase{0.5f, 0.5f, 0.5f, 0.5f};
const Color kCyan{0x9E / 255.0f, 1.0f, 0xF4 / 255.0f, 1.0f};
const Color kYellow{1.0f, 0xFA / 255.0f, 0.0f, 1.0f};
const Color kRedHalf{1.0f, 0.0f, 0.0f, 0x80 / 255.0f};

// Spells out text and colour of each run for failure messages.
std::string describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[" + r.text + " | " + std::to_string(r.color.x) + " " + std::to_string(r.color.y) + " " +
               std::to_string(r.color.z) + " " + std::to_string(r.color.w) + "]";
    }
    return out;
}

// A stretch without characters makes no run, so a tag closed at once leaves nothing. A closing tag
// with none open is dropped and the base colour stays. Tag names are case-sensitive, though the
// hex digits are not.
TEST(RichTextTest, ColourTagsSplitTheTextIntoRuns) {
    const struct {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"", {}},
        {"Best Time", {{"Best Time", kBase}}},
        {"<color=#9EFFF4>Time: 12.300 s", {{"Time: 12.300 s", kCyan}}},
        // The time board: a second tag switches again without closing the first.
        {"<color=#9EFFF4>Best Time: <color=#FFFA00>00.00 s", {{"Best Time: ", kCyan}, {"00.00 s", kYellow}}},
        {"a<color=#ff000080>b", {{"a", kBase}, {"b", kRedHalf}}},
        // Closing goes back to the colour before the tag, level by level.
        {"a<color=#9EFFF4>b<color=#FFFA00>c</color>d</color>e",
         {{"a", kBase}, {"b", kCyan}, {"c", kYellow}, {"d", kCyan}, {"e", kBase}}},
        {"</color>a</color>", {{"a", kBase}}},
        {"<color=#9EFFF4></color>", {}},
        {"x<color=#9EFFF4><color=#9EFFF4>y", {{"x", kBase}, {"y", kCyan}}},
        // What is not a colour tag we read shows as written.
        {"<color=#12>a", {{"<color=#12>a", kBase}}},
        {"<color=#GG0000>a", {{"<color=#GG0000>a", kBase}}},
        {"<color=red>a", {{"<color=red>a", kBase}}},
        {"<b>bold</b>", {{"<b>bold</b>", kBase}}},
        {"<COLOR=#9EFFF4>a", {{"<COLOR=#9EFFF4>a", kBase}}},
        {"1 < 2", {{"1 < 2", kBase}}},
        {"a <color=#9EFFF4", {{"a <color=#9EFFF4", kBase}}},
        {"<", {{"<", kBase}}},
        {">", {{">", kBase}}},
        // A stray '<' before a real tag leaves the tag working.
        {"a<<color=#9EFFF4>b", {{"a<", kBase}, {"b", kCyan}}},
        {"a<b<color=#9EFFF4>c>", {{"a<b", kBase}, {"c>", kCyan}}},
    };
    for (const auto& c : cases) {
        const std::vector<TextRun> runs = RichText::parse(c.text, kBase);
        EXPECT_EQ(runs, c.runs) << c.text << "\n  gave " << describe(runs);
    }
}

TEST(RichTextTest, HexColoursAreSixOrEightDigitsAfterAHash) {
    EXPECT_EQ(RichText::parseHexColor("#FFFA00"), kYellow);
    EXPECT_EQ(RichText::parseHexColor("#ff000080"), kRedHalf);
    // Each breaks one rule: no hash, a digit count of five, seven or nine, a letter beyond F, or a
    // leading space. The answer is nullopt, never a colour made of the digits that could be read.
    for (const char* bad : {"", "#", "FFFA00", "#FFFA0", "#FFFA000", "#FFFA00800", "#FFFA0G", " #FFFA00"}) {
        EXPECT_EQ(RichText::parseHexColor(bad), std::nullopt) << bad;
    }
}

}  // namespace
