#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace engine {

class Engine;

// The interface language. Each language is a table of texts by key in lang/CODE.json
// ({"key": "text", ...}). Labels bound to a key read their text from here whenever they are drawn, so a
// new language shows at once. A code without a table (it may come from an old save) stays the current
// code, and the English texts show; a key missing from a table shows its English text, and one missing
// from English too shows the key itself, so that the gap is visible on screen.
class Localization {
  public:
    static constexpr const char* kFallback = "en";

    explicit Localization(Engine& engine);

    void setLanguage(const std::string& code);
    const std::string& language() const { return language_; }

    // The reference stays valid as long as the engine: tables are kept once read.
    const std::string& text(const std::string& key);
    // Whether the current language or English has a text for the key; asks quietly.
    bool has(const std::string& key);

  private:
    using Table = std::map<std::string, std::string, std::less<>>;

    // The table of a language, read on first use; null when the language has none.
    const Table* table(const std::string& code);
    std::optional<Table> read(const std::string& code);

    Engine& engine_;
    std::string language_ = kFallback;
    std::map<std::string, std::optional<Table>> tables_;
    // Keys already reported missing, per language; they are also what `text` hands out for them.
    std::set<std::pair<std::string, std::string>> missing_;
};

}  // namespace engine
