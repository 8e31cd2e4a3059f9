/*
 * Looks up a link by setting name in the JSON settings and passes it to the system to open;
 * without a usable text nothing is opened.
 */
#include "menu/LinkSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/storage/Resources.h"
#include "platform/system/System.h"

std::optional<std::string> LinkSettings::address(engine::Engine& engine, std::string_view setting) {
    // Resources logs a settings file that is missing or not JSON.
    const auto settings = engine.resources().loadJson(kFile);
    if (!settings) {
        return std::nullopt;
    }
    const std::string name(setting);
    // A root that is not an object, such as a list, gives end() here, so the test below handles it
    // like a missing name and never reads through end().
    const auto value = settings->is_object() ? settings->find(name) : settings->end();
    if (value == settings->end() || !value->is_string()) {
        engine.log().error(std::string(kFile) + " must give the link \"" + name + "\" as a text");
        return std::nullopt;
    }
    return value->get<std::string>();
}

void LinkSettings::open(engine::Engine& engine, std::string_view setting) {
    if (const std::optional<std::string> url = address(engine, setting)) {
        engine.service<engine::System>().openUrl(*url);
    }
}
