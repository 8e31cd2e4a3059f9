#pragma once

#include "platform/core/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

using TempDir = testing_support::TempDir;

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names in a folder, to see that nothing was left beside a file.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// True when one error line holds every part (a path, a key, a name).
inline bool hasErrorWith(const std::vector<LogLine>& lines, std::initializer_list<std::string_view> parts) {
    for (const LogLine& line : lines) {
        bool all = line.level == LogLevel::Error;
        for (std::string_view part : parts) {
            all = all && line.text.find(part) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

}  // namespace engine::test
