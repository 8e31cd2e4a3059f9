/*
 * Builds a private copy of the game's assets, lays a fixture room, catalogue, toy models and
 * pictures over it, and drives the game's menu on that copy. FixtureAssets comes before GameRoom
 * in MenuRoom's list of bases, so the folder is complete when GameRoom's constructor receives its
 * path. Loading waits for open(), which also finds the two components that menu() and controller()
 * dereference, so call it before them and before the list helpers.
 */
#include "MenuRoom.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/encoding/Png.h"
#include "platform/storage/Files.h"
#include "platform/ui/UiPointer.h"

namespace menu_testing {

namespace {

const std::filesystem::path kFixtures = MENU_TEST_FIXTURES;
constexpr const char* kModelNames[] = {"elephant", "giraffe", "zebra", "lion"};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture toy under another name: its root, the paths inside it and its save name.
std::string toyModel(const std::string& name) {
    std::string text = readFile(kFixtures / "toy.json");
    // Two passes: the name as a whole string, and the name opening a path. substr(4) keeps what
    // follows the quote and three letters, so "toy/ becomes "elephant/ for the elephant.
    for (const std::string from : {"\"toy\"", "\"toy/"}) {
        const std::string to = "\"" + name + from.substr(4);
        // The search resumes behind the inserted text, so a replacement is not scanned again.
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

void writePicture(const std::filesystem::path& path, int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
    engine::Log log;
    log.setEcho(false);
    const auto png = engine::encodePng(width, height, engine::PixelFormat::Rgba8, rgba, log);
    ASSERT_TRUE(png);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

}  // namespace

FixtureAssets::FixtureAssets() {
    std::filesystem::copy(TOYRING_ASSETS, path(), std::filesystem::copy_options::recursive);
    // Throws if the copied assets already hold a scene of this name; the catalogue below is meant
    // to replace the shipped one.
    std::filesystem::copy_file(kFixtures / "Room.json", path() / "scenes" / "Room.json");
    std::filesystem::copy_file(kFixtures / "FishingKnots.json", path() / "catalogue" / "FishingKnots.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy(kFixtures / "materials", path() / "materials" / "menu_fixture");
    for (const char* name : kModelNames) {
        write(std::string("Jatekok/") + name + ".json", toyModel(name));
    }
    writePicture(path() / "JatekKepek" / "wide.png", 4, 2);
    writePicture(path() / "JatekKepek" / "tall.png", 2, 6);
}

void FixtureAssets::write(const std::string& relative, const std::string& text) const {
    dir_.write(relative, text);
}

MenuRoom::MenuRoom() : GameRoom(path()) {}

void MenuRoom::open() {
    ASSERT_TRUE(engine().loadScene("Room"));
    menu_ = engine().find<KnotMenuControl>();
    controller_ = engine().find<GameController>();
    ASSERT_NE(menu_, nullptr);
    ASSERT_NE(controller_, nullptr);
    step(2);
}

// References taken from menu() or controller() earlier must be fetched again, as open() looks the
// components up anew.
void MenuRoom::restart() {
    restartEngine();
    open();
}

void MenuRoom::openMenu() {
    press("MenuOpenCanvas/KnotMenuOpenButton");
    stepFor(0.5f);
}

void MenuRoom::stepFor(float seconds) {
    // Counts 60 frames to the second, rounded to the nearest: 0.5 s gives 30.5, cut to 30.
    step(static_cast<int>(seconds * 60.0f + 0.5f));
}

std::vector<std::string> MenuRoom::listNames() const {
    std::vector<std::string> names;
    for (const auto& child : engine().findByPath(kListPath)->children()) {
        // Buttons of an earlier list can still be among the children after they are marked
        // destroyed.
        if (!child->destroyed()) {
            names.push_back(child->name());
        }
    }
    return names;
}

engine::Object& MenuRoom::listButton(const std::string& name) const {
    engine::Object* button = engine().findByPath(std::string(kListPath) + "/" + name);
    EXPECT_NE(button, nullptr) << name;
    return *button;
}

DefaultButtonScript& MenuRoom::listScript(const std::string& name) const {
    return *listButton(name).getComponent<DefaultButtonScript>();
}

void MenuRoom::press(engine::Object& button) {
    const std::string problem = engine::UiPointer::press(button);
    EXPECT_EQ(problem, "") << button.path();
}

void MenuRoom::press(const std::string& path) {
    engine::Object* button = object(path);
    ASSERT_NE(button, nullptr) << path;
    press(*button);
}

}  // namespace menu_testing
