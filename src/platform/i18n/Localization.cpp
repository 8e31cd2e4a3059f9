/*
 * Looks up interface texts by key, in the current language first and then in English. Tables are
 * read on first use and cached in tables_, failures included, so a language is read from disk at
 * most once. missing_ both limits each missing-text report to one and owns the key strings handed
 * out when no text exists.
 */
#include "platform/i18n/Localization.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

Localization::Localization(Engine& engine) : engine_(engine) {}

void Localization::setLanguage(const std::string& code) {
    language_ = code;
    // Asking for the table here reads it at once, so a language without one is reported when
    // chosen.
    if (!table(code)) {
        engine_.log().warning("language '" + code + "' has no texts; showing English");
    }
}

const std::string& Localization::text(const std::string& key) {
    const Table* current = table(language_);
    if (current) {
        if (auto it = current->find(key); it != current->end()) {
            return it->second;
        }
    }
    // When the current language is English its table has just been searched, so the lookup goes
    // straight to the error below.
    const Table* english = language_ == kFallback ? nullptr : table(kFallback);
    if (english) {
        if (auto it = english->find(key); it != english->end()) {
            // Without a current table setLanguage has already warned, so the single keys are not
            // reported as well.
            if (current && missing_.emplace(language_, key).second) {
                engine_.log().warning("language '" + language_ + "' has no text for '" + key +
                                      "'; showing English");
            }
            return it->second;
        }
    }
    auto [entry, added] = missing_.emplace(kFallback, key);
    if (added) {
        engine_.log().error("no English text for '" + key + "'");
    }
    // The set's own copy is returned, not the argument, which may be a temporary; set nodes stay
    // in place as more are added.
    return entry->second;
}

bool Localization::has(const std::string& key) {
    for (const std::string& code : {language_, std::string(kFallback)}) {
        if (const Table* texts = table(code); texts && texts->count(key)) {
            return true;
        }
    }
    return false;
}

const Localization::Table* Localization::table(const std::string& code) {
    auto it = tables_.find(code);
    if (it == tables_.end()) {
        // An empty optional is stored too, which keeps later lookups from trying the file again.
        it = tables_.emplace(code, read(code)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::optional<Localization::Table> Localization::read(const std::string& code) {
    // The code comes from the preference store, so it may be anything: it must name a file of lang/.
    const std::optional<std::filesystem::path> path = engine_.resources().resolve("lang", code, ".json");
    if (!path || !engine_.files().exists(*path)) {
        return std::nullopt;
    }
    const std::string file = "lang/" + code + ".json";
    auto json = engine_.resources().loadJson(file);
    if (!json) {
        return std::nullopt;
    }
    if (!json->is_object()) {
        engine_.log().error(file + ": expected {\"key\": \"text\", ...}");
        return std::nullopt;
    }
    Table texts;
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            engine_.log().error(file + ": '" + key + "' must be a text");
            // Only this entry is dropped; its key then falls back like one the table never had.
            continue;
        }
        texts.emplace(key, value.get<std::string>());
    }
    return texts;
}

}  // namespace engine
