#include "app/CheckCommand.h"

#include <algorithm>
#include <ostream>
#include <set>

#include "app/AssetCheck.h"
#include "app/CommandLine.h"
#include "app/ToyDescriptions.h"

namespace fs = std::filesystem;

namespace {

// A few names say what is stale; a whole tree of them would bury the check's own lines.
constexpr std::size_t kNamedStaleFiles = 5;

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> out;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            out.insert(fs::relative(it->path(), root, error).generic_string());
        }
    }
    return out;
}

bool behind(const fs::path& source, const fs::path& copy) {
    std::error_code error;
    if (fs::file_size(source, error) != fs::file_size(copy, error)) {
        return true;
    }
    return fs::last_write_time(copy, error) < fs::last_write_time(source, error);
}

}  // namespace

std::vector<std::string> CheckCommand::staleFiles(const fs::path& source, const fs::path& copy) {
    const std::set<std::string> sources = filesUnder(source);
    const std::set<std::string> copies = filesUnder(copy);
    std::vector<std::string> stale;
    for (const std::string& file : sources) {
        if (!copies.contains(file) || behind(source / file, copy / file)) {
            stale.push_back(file);
        }
    }
    // The build adds folders of its own (the font): only a file left in a folder of the source was
    // taken from it and has since gone.
    std::error_code error;
    for (const std::string& file : copies) {
        if (!sources.contains(file) && fs::is_directory(source / fs::path(file).parent_path(), error)) {
            stale.push_back(file);
        }
    }
    std::sort(stale.begin(), stale.end());
    return stale;
}

int CheckCommand::run(const CommandLine& line, std::ostream& out) {
    const fs::path root = line.assetsRoot();
    fs::path descriptions = ToyDescriptions::besideAssets(root);
    std::error_code error;
    const fs::path source = TOYRING_SOURCE_ASSETS;
    const bool buildCopy = !line.assetsDir && fs::equivalent(root, TOYRING_DEFAULT_ASSETS, error);
    if (buildCopy && fs::is_directory(source, error)) {
        // Run from a build of a checkout: the build's copy is what the game plays, but what an author
        // edits is the source, and the copy is only brought up to date by a build.
        descriptions = ToyDescriptions::besideAssets(source);
        out << "checking the build's copy of the assets, " << root.string() << "; the source is "
            << source.string() << " (--check --assets " << source.string() << " checks that)\n";
        const std::vector<std::string> stale = staleFiles(source, root);
        if (!stale.empty()) {
            out << "warning: the build's copy is older than the source in " << stale.size()
                << (stale.size() == 1 ? " file" : " files") << ":";
            for (std::size_t i = 0; i < std::min(stale.size(), kNamedStaleFiles); ++i) {
                out << " " << stale[i];
            }
            out << (stale.size() > kNamedStaleFiles ? " ..." : "")
                << "; build again (cmake --build --preset dev) or check the source\n";
        }
    }
    return AssetCheck::run(root, out, descriptions);
}
