// docs/glossary.md maps the game's authored names, many of them Hungarian and a few misspelt on
// purpose, to what they are. Every component kind of the game, and every field and operation that
// the game's field tables bind, must have its row there, so a name added to a table without a gloss
// fails here.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/GameComponents.h"
#include "platform/EngineComponents.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldTable.h"

namespace {

// The names of the glossary's rows: the backticked names in the first cell of each table row.
std::set<std::string> glossaryNames() {
    std::ifstream in(std::string(TOYRING_SOURCE_DIR) + "/docs/glossary.md");
    std::set<std::string> names;
    const std::regex name("`([^`]+)`");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| ", 0) != 0) {
            continue;
        }
        const std::string first = line.substr(2, line.find(" |", 2) - 2);
        for (std::sregex_iterator it(first.begin(), first.end(), name), end; it != end; ++it) {
            names.insert((*it)[1]);
        }
    }
    return names;
}

// Each of the game's own component kinds (not the engine's) with the names its table binds.
std::map<std::string, std::set<std::string>> gameTables() {
    engine::ComponentRegistry engineOnly;
    engine::registerEngineComponents(engineOnly);
    engine::ComponentRegistry game;
    registerGameComponents(game);
    std::map<std::string, std::set<std::string>> tables;
    for (const std::string& kind : game.kinds()) {
        if (engineOnly.has(kind)) {
            continue;
        }
        const engine::FieldTable& table = game.create(kind)->fieldTable();
        std::set<std::string>& names = tables[kind];
        for (const auto& field : table.fields()) {
            names.insert(field.name);
        }
        for (const auto& operation : table.operations()) {
            names.insert(operation.name);
        }
    }
    return tables;
}

TEST(Glossary, NamesEveryComponentFieldAndOperationOfTheGame) {
    const std::set<std::string> glossary = glossaryNames();
    ASSERT_FALSE(glossary.empty()) << "docs/glossary.md has no rows";
    std::ostringstream missing;
    for (const auto& [kind, names] : gameTables()) {
        if (!glossary.count(kind)) {
            missing << "component " << kind << "\n";
        }
        for (const std::string& name : names) {
            if (!glossary.count(name)) {
                missing << kind << "." << name << "\n";
            }
        }
    }
    EXPECT_EQ(missing.str(), "") << "docs/glossary.md has no row for these names";
}

}  // namespace
