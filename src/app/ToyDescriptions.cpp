/*
 * Works out which toy description a made file came from, as a suffix for a problem's line. The
 * file's path gives the toy, the toy gives the description's path under the folder, and the
 * description's pieces are then searched for a name quoted in the problem's text. A missing
 * folder, toy or description yields an empty suffix; when only the piece cannot be told, the
 * suffix still names the description.
 */
#include "app/ToyDescriptions.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The toy a made file belongs to: NAME of Jatekok/NAME.json or of materials/NAME/PART.json.
std::string toyOf(const std::string& file) {
    // The path is judged by its components, relative to the assets folder: Jatekok/car.json has
    // two and gives its stem, car, while materials/car/Wheels.json has three and gives the middle
    // one. An absolute path begins with its root, so it matches neither.
    const std::filesystem::path path(file);
    const auto first = path.begin();
    if (first == path.end()) {
        return "";
    }
    const std::string folder = first->string();
    const std::size_t depth = static_cast<std::size_t>(std::distance(path.begin(), path.end()));
    if (path.extension() != ".json") {
        return "";
    }
    if (folder == "Jatekok" && depth == 2) {
        return path.stem().string();
    }
    if (folder == "materials" && depth == 3) {
        return std::next(first)->string();
    }
    return "";
}

// A name as the checker and the loader quote it: alone ('Wheels'), or ending or inside a path.
bool mentions(const std::string& text, const std::string& name) {
    // The quotes and slashes bound the name, so Wheels is not found in 'BigWheels'.
    for (const std::string& form : {"'" + name + "'", "/" + name + "'", "/" + name + "/"}) {
        if (text.find(form) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool mentionsPart(const std::string& text, const nlohmann::json& part) {
    // The order matters: the name is only looked up in an object that has one, and get would throw
    // on a name that is not text.
    if (!part.is_object() || !part.contains("name") || !part["name"].is_string()) {
        return false;
    }
    const std::string name = part["name"].get<std::string>();
    return mentions(text, name) || mentions(text, "Ring" + name);
}

// The piece of the description that `text` names, itself or through one of its details.
std::string pieceNamed(const nlohmann::json& description, const std::string& text) {
    // A description that failed to parse is no object either, so it ends here with no piece.
    if (!description.is_object() || !description.contains("pieces") || !description["pieces"].is_array()) {
        return "";
    }
    for (const nlohmann::json& piece : description["pieces"]) {
        bool named = mentionsPart(text, piece);
        // A detail's match is reported under the piece that holds it; the first such piece in the
        // file wins.
        if (!named && piece.is_object() && piece.contains("details") && piece["details"].is_array()) {
            for (const nlohmann::json& detail : piece["details"]) {
                named = named || mentionsPart(text, detail);
            }
        }
        if (named) {
            return piece["name"].get<std::string>();
        }
    }
    return "";
}

// ":LINE" of the piece's name in the description's text, as a descriptions' editor shows it; empty when
// it cannot be told.
std::string lineOf(const std::string& description, const std::string& piece) {
    const std::size_t name = description.find("\"" + piece + "\"");
    if (name == std::string::npos) {
        return "";
    }
    // Lines count from 1: eleven newlines before the name give ":12".
    const auto newlines =
        std::count(description.begin(), description.begin() + static_cast<std::ptrdiff_t>(name), '\n');
    return ":" + std::to_string(newlines + 1);
}

}  // namespace

std::filesystem::path ToyDescriptions::besideAssets(const std::filesystem::path& assetsRoot) {
    std::error_code error;
    // Made absolute first, since a bare "assets" has no parent to look beside.
    const std::filesystem::path folder =
        std::filesystem::absolute(assetsRoot, error).lexically_normal().parent_path() / "tools" / "toys";
    return std::filesystem::is_directory(folder, error) ? folder : std::filesystem::path();
}

std::string ToyDescriptions::madeFrom(const std::string& file, const std::string& text) const {
    const std::string toy = toyOf(file);
    if (folder_.empty() || toy.empty()) {
        return "";
    }
    const std::filesystem::path description = folder_ / (toy + ".json");
    std::ifstream in(description);
    if (!in) {
        return "";
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, broken JSON becomes a discarded value, and the suffix names the file
    // without a piece.
    const nlohmann::json parsed = nlohmann::json::parse(source, nullptr, false);
    std::error_code error;
    std::filesystem::path shown = std::filesystem::relative(description, error);
    // A description outside the working directory would show as a climb through "..", so its full
    // path is shown instead.
    if (error || shown.empty() || shown.string().starts_with("..")) {
        shown = description;
    }
    const std::string piece = pieceNamed(parsed, text);
    if (piece.empty()) {
        return " (made from " + shown.string() + ")";
    }
    return " (made from " + shown.string() + lineOf(source, piece) + ", piece '" + piece + "')";
}
