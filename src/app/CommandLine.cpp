/*
 * Turns the command's words into a CommandLine and works out which assets folder a run reads.
 * Words are read once from left to right; the first bad one fills the error text and ends the
 * reading, so a caller has to look at that text before it trusts the options. Conflicts between
 * options are judged only after the last word, which makes their order irrelevant. assetsRoot()
 * works from the finished options and asks the file system afresh on each call.
 */
#include "app/CommandLine.h"

#include <string>

#include "platform/encoding/Numbers.h"

namespace {

// "WxH" in pixels, each side from 1 to the largest the window takes.
std::optional<glm::ivec2> parseSize(const std::string& text) {
    // The first x splits the text: in "1280x960" it stands at index 4, leaving "1280" and "960".
    // Only a small x counts, so "1280X960" is refused.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = engine::parseWholeNumber<int>(std::string_view(text).substr(0, x));
    const std::optional<int> height = engine::parseWholeNumber<int>(std::string_view(text).substr(x + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    const glm::ivec2 size(*width, *height);
    // Both ends are allowed: 1x16384 passes, while 0x960 and 16385x960 give nothing.
    if (size.x < 1 || size.y < 1 || size.x > CommandLine::kLargestSide ||
        size.y > CommandLine::kLargestSide) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

// The returned line is filled as far as the reading got, even on failure; success shows only in
// the error text being empty.
CommandLine CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    // Cleared first, so that text left by an earlier call is not taken for a failure of this one.
    error.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the option's value, so the loop's own ++i then lands on the next option.
        // The word is taken whatever it looks like: after --script, even "--help" is a file name.
        // At the end of the words it sets the error, and the caller only has to return.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--version") {
            line.version = true;
        } else if (a == "--headless") {
            line.headless = true;
        } else if (a == "--console") {
            line.console = true;
        } else if (a == "--export" || a == "--import") {
            auto v = value();
            // The error is already set by value(), so returning is enough.
            if (!v)
                return line;
            (a == "--export" ? line.exportFile : line.importFile) = *v;
        } else if (a == "--data-dir" || a == "--assets" || a == "--script" || a == "--screenshot") {
            auto v = value();
            if (!v)
                return line;
            // The reference a still names the option here, although value() has moved i on. An
            // option given twice keeps its last value.
            if (a == "--data-dir")
                line.dataDir = *v;
            if (a == "--assets")
                line.assetsDir = *v;
            if (a == "--script")
                line.script = *v;
            if (a == "--screenshot")
                line.screenshot = *v;
        } else if (a == "--toy" || a == "--preview") {
            auto v = value();
            if (!v)
                return line;
            // Repeating the same name is allowed, so "--toy tractor --preview tractor" passes,
            // while two different names are refused.
            if (line.toy && *line.toy != *v) {
                error = "--toy and --preview name one toy";
                return line;
            }
            line.toy = *v;
            // Once set, preview stays set, so a --toy after --preview does not take it back. A
            // preview therefore always comes with a toy, which Game::start() relies on.
            line.preview = line.preview || a == "--preview";
        } else if (a == "--check") {
            line.check = true;
        } else if (a == "--render-picture") {
            // This option takes two words, so value() does not fit. With three words in all and i
            // at 0, 2 >= 3 is false and both are there; with two words, 2 >= 2 reports the error.
            if (i + 2 >= args.size()) {
                error = "--render-picture needs a toy and a file";
                return line;
            }
            line.renderPicture = PictureRequest{args[i + 1], args[i + 2]};
            i += 2;
        } else if (a == "--seed") {
            auto v = value();
            if (!v)
                return line;
            const std::optional<std::uint32_t> seed = engine::parseWholeNumber<std::uint32_t>(*v);
            if (!seed) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + *v + "'";
                return line;
            }
            line.seed = *seed;
        } else if (a == "--frames") {
            auto v = value();
            if (!v)
                return line;
            const std::optional<int> frames = engine::parseWholeNumber<int>(*v);
            // Zero frames is accepted; only negative counts and text that is no whole number are
            // refused.
            if (!frames || *frames < 0) {
                error = "--frames takes a whole number of frames, not '" + *v + "'";
                return line;
            }
            line.frames = *frames;
        } else if (a == "--size") {
            auto v = value();
            if (!v)
                return line;
            line.size = parseSize(*v);
            if (!line.size) {
                error = "--size takes the window's width and height in pixels as WxH, each from 1 to " +
                        std::to_string(kLargestSide) + " (for example 1280x960), not '" + *v + "'";
                return line;
            }
        } else if (a == "--graphics") {
            auto v = value();
            if (!v)
                return line;
            // Checked before the assignment below, which would otherwise turn any misspelt word
            // into false, the simple drawing.
            if (*v != "simple" && *v != "detailed") {
                error = "--graphics takes simple or detailed, not '" + *v + "'";
                return line;
            }
            // False is a choice too: Game::start() overrides the setting whenever this holds a
            // value, and leaves it alone when it is empty.
            line.detailedGraphics = *v == "detailed";
        } else {
            error = "unknown option '" + a + "'";
            return line;
        }
    }
    // Checked here because either option may come first. Only one conflict is reported, this one
    // before the preview's.
    if (line.exportFile && line.importFile) {
        error = "--export and --import cannot be given together";
    } else if (line.preview && line.headless) {
        error = "--preview needs the window; --toy NAME starts a toy without one";
    }
    return line;
}

// The first match wins: the folder given, the checkout for a preview, the installed folder, then
// the build's copy. A folder given with --assets is returned unchecked, so a wrong one shows only
// when something is read from it.
std::filesystem::path CommandLine::assetsRoot() const {
    if (assetsDir) {
        return *assetsDir;
    }
    // A preview follows the files an author edits: the checkout's, when the build was made from one
    // that is still there, not the build's copy, which only a build brings up to date.
    std::error_code missing;
    // The error_code form answers false for a missing folder instead of throwing, and the search
    // goes on.
    if (preview && std::filesystem::is_directory(TOYRING_SOURCE_ASSETS, missing)) {
        return TOYRING_SOURCE_ASSETS;
    }
    // An installed program keeps its assets beside its own folder; one run from the build has none there
    // and takes the build's copy. The installed place is asked first, so that an installed copy never
    // reads a build folder that happens to remain on the machine.
    std::error_code error;
    // On Linux this link names the running program's file, whatever the working folder. Where it
    // cannot be read, the error is set and the default below is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = program.parent_path() / TOYRING_ASSETS_FROM_BIN;
        if (std::filesystem::is_directory(installed, error)) {
            // Tidies the path by its text alone: /usr/bin joined with ../share/toys becomes
            // /usr/share/toys.
            return installed.lexically_normal();
        }
    }
    return TOYRING_DEFAULT_ASSETS;
}

// Written by hand, apart from parse(): an option added or changed there needs its lines changed
// here too. The literals join into one constant string, which the caller must not free.
const char* CommandLine::usage() {
    return "usage: toyring [options]\n"
           "\n"
           "Opens the game window. Options:\n"
           "  --data-dir DIR      keep the player's progress in DIR instead of the usual place\n"
           "  --assets DIR        read the game's assets from DIR\n"
           "  --seed N            seed the random source, to repeat a run\n"
           "  --headless          run without a window (for tests and tools)\n"
           "  --console           read automation commands from standard input (without\n"
           "                      --headless, the window shows each frame they step)\n"
           "  --script FILE       run automation commands from FILE\n"
           "  --screenshot FILE   save the window's last frame as a PNG picture when the run ends\n"
           "  --frames N          run N frames, then quit\n"
           "  --size WxH          the window's size in pixels, for example 1280x960 (with\n"
           "                      --headless, the screen size the game lays itself out for)\n"
           "  --graphics simple|detailed\n"
           "                      draw without or with shadows and edge smoothing for this run,\n"
           "                      whatever the game's setting\n"
           "  --toy NAME          start with the toy NAME (its model name) in the room and the\n"
           "                      menu closed\n"
           "  --preview NAME      the same in the window, and the toy is loaded again whenever\n"
           "                      its files change (a refused change is shown, the toy kept);\n"
           "                      drag with the right mouse button to orbit, the wheel zooms;\n"
           "                      from a build of a checkout it reads the checkout's assets\n"

           "  --check             check the assets (see --assets): one line per problem, then a\n"
           "                      summary; exit status 1 when there is any problem\n"
           "  --render-picture TOY FILE\n"
           "                      render the toy's list picture into FILE (a PNG), with the record\n"
           "                      of the toy it shows beside it\n"
           "  --export FILE       write the player's progress to FILE, to carry it to another\n"
           "                      device, and quit\n"
           "  --import FILE       merge the progress in FILE into this player's, and quit;\n"
           "                      nothing is ever lowered or lost\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}
