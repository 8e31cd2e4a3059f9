#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct CommandLine;

// `toyring --check`: says which copy of the assets it checks, warns when the build's copy has fallen
// behind the checkout it was copied from, and runs the checker on it.
class CheckCommand {
  public:
    // The exit status of the check (a warning does not change it).
    static int run(const CommandLine& line, std::ostream& out);

    // What the copy lacks or holds apart from its source, file by file under the two roots: a file of
    // the source missing from the copy or changed after it (by time or size), and a file of the copy
    // no longer in the source, in a folder the source has. Paths relative to the roots, in order.
    static std::vector<std::string> staleFiles(const std::filesystem::path& source,
                                               const std::filesystem::path& copy);
};
