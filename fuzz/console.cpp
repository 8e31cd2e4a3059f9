// Console command lines: each line of the input is a command to the room; every answer is one JSON
// object on one line.
#include <nlohmann/json.hpp>

#include <charconv>

#include "FuzzWorld.h"
#include "app/Console.h"

namespace {

constexpr int kMaxLines = 32;
// With the cap at 30, "step 30" runs and "step 31" is skipped.
constexpr long kMaxFrames = 30;  // a larger step or drag costs time and finds nothing more

// Finds where the command keeps its frame count: word 1 for step, word 3 for drag. A count that
// does not parse or fit a long is skipped like one that is too large. A step or drag without that
// word still goes to the console, whose answer to it is checked too.
bool tooLong(const std::vector<std::string>& words) {
    std::size_t framesAt = 0;
    if (!words.empty() && words[0] == "step") {
        framesAt = 1;
    } else if (!words.empty() && words[0] == "drag") {
        framesAt = 3;
    }
    if (framesAt == 0 || words.size() <= framesAt) {
        return false;
    }
    long frames = 0;
    const std::string& word = words[framesAt];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), frames);
    return error != std::errc() || frames > kMaxFrames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    const auto engine = world.engine();
    engine->loadScene("Menu");
    Console console(*engine, {});
    std::string_view rest = asText(data, size);
    for (int line = 0; line < kMaxLines && !rest.empty() && !console.quitting(); ++line) {
        const std::size_t end = rest.find('\n');
        const std::string command(rest.substr(0, end));
        // The last line may lack a newline. Without this case npos + 1 would wrap to 0 and the
        // same line would be read again.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::string splitError;
        const std::vector<std::string> words = Console::split(command, splitError);
        if (tooLong(words)) {
            continue;
        }
        const std::string answer = console.execute(command);
        if (answer.empty()) {
            fuzzCheck(words.empty() && splitError.empty(), "only a blank line goes unanswered");
            continue;
        }
        fuzzCheck(answer.find('\n') == std::string::npos, "an answer is one line");
        // With exceptions off, broken JSON gives a discarded value, which is no object, so the
        // check below catches it.
        const auto reply = nlohmann::json::parse(answer, nullptr, false);
        fuzzCheck(reply.is_object(), "an answer is one JSON object");
    }
    engine->shutdown();
    return 0;
}
