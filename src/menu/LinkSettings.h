#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// The addresses the menu's link buttons open. They are settings of the game (settings.json under the
// assets), not texts of the code, so that a new store page or web site needs no new build.
class LinkSettings {
  public:
    static constexpr const char* kFile = "settings.json";
    static constexpr std::string_view kHomepage = "homepageLink";  // the maker's web site
    static constexpr std::string_view kMoreApps = "moreAppsLink";  // the maker's page in the app store
    static constexpr std::string_view kReview = "reviewLink";      // this app's page in the app store

    // The address under `setting`; nullopt, logged, when the settings or the setting are missing or
    // the setting is not a text.
    static std::optional<std::string> address(engine::Engine& engine, std::string_view setting);
    // Hands the address to the system, which refuses any that is not a web or store link. The game
    // does not wait for the result: a link that does not open leaves the menu as it is.
    static void open(engine::Engine& engine, std::string_view setting);
};
