#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/encoding/Utf.h"

// The save file worked out apart from the game's own code: the UTF-8 form of the save text's UTF-16
// units, each XOR the key (the shipped one is 933). The same function turns a file back into its text.
namespace save_file {

inline std::string scramble(std::string_view text, char16_t key = 933) {
    std::optional<std::u16string> units = engine::utf8ToUtf16(text);
    if (!units) {
        ADD_FAILURE() << "not UTF-8: " << text;
        return {};
    }
    for (char16_t& unit : *units) {
        unit = static_cast<char16_t>(unit ^ key);
    }
    return engine::utf16ToUtf8(*units).value_or("");
}

inline std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every list of a new record, as the save text holds it.
inline constexpr std::string_view kEmptyRecordText =
    R"({"ThreeName":[],"ThreePrefab_name":[],"ThreeTexture_name":[],"FiveName":[],"FivePrefab_name":[],)"
    R"("FiveTexture_name":[],"SevenName":[],"SevenPrefab_name":[],"SevenTexture_name":[],"TenName":[],)"
    R"("TenPrefab_name":[],"TenTexture_name":[],"ThirteenName":[],"ThirteenPrefab_name":[],)"
    R"("ThirteenTexture_name":[]})";

}  // namespace save_file
