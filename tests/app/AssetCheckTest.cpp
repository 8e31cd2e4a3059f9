/*
 * Runs the asset checker on the shipped assets and on damaged copies of them, and judges it by the
 * status it returns and the lines it prints. AssetCopy gives a case its own folder to damage,
 * check() turns one run into a CheckRun, and board() and ringPiece() reach the parts of a toy file
 * that cases change. Many expectations rest on shipped content, such as list positions and piece
 * names, so a change to those assets can call for a change here. The last test covers another
 * matter, the comparison of a source folder with its copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AssetCheck.h"
#include "app/CheckCommand.h"
#include "app/ToyDescriptions.h"
#include "support/TestEngine.h"

using nlohmann::json;
using testing_support::TempDir;

namespace {

// A copy of the shipped assets that a case may break.
class AssetCopy {
  public:
    // dir_ is initialised before this body runs, so root() can be used here. Without the recursive
    // option only the files directly in the assets folder would come along, not those in
    // subfolders such as Jatekok.
    AssetCopy() { std::filesystem::copy(TOYRING_ASSETS, root(), std::filesystem::copy_options::recursive); }

    std::filesystem::path root() const { return dir_ / "assets"; }

    // Static so that the shipped files can be read without making a copy first, as catalogueToys()
    // does. Text that is not JSON makes json::parse throw.
    static json parse(const std::filesystem::path& path) {
        std::ifstream in(path);
        return json::parse(in);
    }
    json read(const std::string& file) const { return parse(root() / file); }
    void write(const std::string& file, const json& value) const { writeText(file, value.dump(2)); }
    // Binary mode keeps the bytes as given on platforms that translate line ends. The stream is a
    // temporary, closed at the end of the statement, so the text is written out before a checker
    // run that follows.
    void writeText(const std::string& file, const std::string& text) const {
        std::ofstream(root() / file, std::ios::binary) << text;
    }
    void edit(const std::string& file, const std::function<void(json&)>& change) const {
        json value = read(file);
        change(value);
        write(file, value);
    }
    void remove(const std::string& file) const { std::filesystem::remove(root() / file); }

  private:
    TempDir dir_;
};

// What one checker run gave: status 0 for a pass or 1 for problems, and the printed lines, of
// which the last is the summary.
struct CheckRun {
    int status;
    std::vector<std::string> lines;
};

CheckRun check(const std::filesystem::path& assets, const std::filesystem::path& descriptions = {}) {
    std::ostringstream out;
    CheckRun run{AssetCheck::run(assets, out, descriptions), {}};
    std::istringstream in(out.str());
    // A line end at the close of the output adds no empty entry, so lines.back() is the summary.
    for (std::string line; std::getline(in, line);) {
        run.lines.push_back(line);
    }
    return run;
}

// The tests rely on ContainerController being the first component of the toy's root object. The
// reference points into toy, so a change through it ends up in the edited file. Indexing a
// non-const json adds a missing key as null instead of failing, so a misspelt field name would go
// unreported here.
json& board(json& toy) {
    return toy["objects"][0]["components"][0];
}

// Finds the ring centre by name, so its place among the root's children may change, but takes the
// piece by position: in the snowman, index 1 is 'RingMiddle'.
json& ringPiece(json& toy, std::size_t i) {
    for (json& child : toy["objects"][0]["children"]) {
        if (child["name"] == "RingCenter") {
            return child["children"][i];
        }
    }
    throw std::runtime_error("no ring centre");
}

// The toys of the shipped catalogue and the language tables, counted from the files themselves:
// adding a toy or a language changes the summary without changing this test.
std::size_t catalogueToys() {
    const json catalogue =
        AssetCopy::parse(std::filesystem::path(TOYRING_ASSETS) / "catalogue/FishingKnots.json");
    std::size_t toys = 0;
    for (const auto& [key, list] : catalogue.items()) {
        // Each category has three parallel lists, as FiveName, FivePrefab_name and
        // FiveTexture_name are; adding up only the Prefab_name ones counts a toy once instead of
        // three times.
        toys += key.ends_with("Prefab_name") ? list.size() : 0;
    }
    return toys;
}

std::size_t languageTables() {
    std::size_t tables = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TOYRING_ASSETS) / "lang")) {
        tables += entry.path().extension() == ".json" ? 1 : 0;
    }
    return tables;
}

TEST(AssetCheckTest, TheShippedAssetsPassWithASummary) {
    const CheckRun run = check(TOYRING_ASSETS);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u) << run.lines.front();
    const std::string summary = "no problems in the room, " + std::to_string(catalogueToys()) + " toys and " +
                                std::to_string(languageTables()) + " languages";
    // Without this, a catalogue read as empty could match a summary that says 0 toys.
    ASSERT_GT(catalogueToys(), 0u);
    // rfind with position 0 looks at the start of the line only, so the summary may go on after
    // this text.
    EXPECT_EQ(run.lines[0].rfind(summary, 0), 0u) << run.lines[0];
}

// Each case breaks one thing in a copy of the shipped assets; the checker must name the file and the
// place of the mistake, and fail.
TEST(AssetCheckTest, EachBrokenCopyIsRefusedNamingTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::function<void(const AssetCopy&)> breakIt;
        const char* expected;  // the start of one problem line
    };
    // Expected texts count list entries from 0 but ring slots from 1, so entry 0 of the carousel,
    // 'RingBase', is in slot 1. The gold case sits just past its limit: the car has 5 pieces,
    // which at 3 s each allow 15 s, and goldTime is set to 15.5.
    const Case cases[] = {
        {"lists not parallel",
         [](const AssetCopy& a) {
             a.edit("catalogue/FishingKnots.json", [](json& c) { c["FiveName"].erase(1); });
         },
         "catalogue/FishingKnots.json: FiveName/Prefab_name/Texture_name: the lists are not parallel"},
        {"a toy listed twice",
         [](const AssetCopy& a) {
             a.edit("catalogue/FishingKnots.json", [](json& c) {
                 // All three lists grow by one, so they stay parallel and the repeated 'car' is
                 // the mistake. The new entry lands at index 5, after the five toys already there.
                 c["SevenName"].push_back("Car again");
                 c["SevenPrefab_name"].push_back("car");
                 c["SevenTexture_name"].push_back("car");
             });
         },
         "catalogue/FishingKnots.json: SevenPrefab_name[5]: 'car' is listed already at FivePrefab_name[0]"},
        {"a mesh file cut short",
         [](const AssetCopy& a) { std::filesystem::resize_file(a.root() / "meshes/car.glb", 1000); },
         "meshes/car.glb: its header says"},
        {"a mesh file that is no glTF binary",
         [](const AssetCopy& a) {
             // At 37 bytes the text is longer than the 12-byte header of a glTF binary, so its
             // content is what is wrong and not its length.
             a.writeText("meshes/car.glb", "{\"asset\": {\"version\": \"2.0\"}} padding");
         },
         "meshes/car.glb: it is no glTF binary"},
        {"no model", [](const AssetCopy& a) { a.remove("Jatekok/duck.json"); },
         "catalogue/FishingKnots.json: ThreePrefab_name[2]: no model Jatekok/duck.json"},
        {"no picture", [](const AssetCopy& a) { a.remove("JatekKepek/boat.png"); },
         "catalogue/FishingKnots.json: FiveTexture_name[3]: no picture JatekKepek/boat.png"},
        {"save name",
         [](const AssetCopy& a) {
             a.edit("Jatekok/car.json", [](json& t) { board(t)["MentesName"] = "auto"; });
         },
         "Jatekok/car.json: ContainerController.MentesName: 'auto' must equal the model name 'car'"},
        {"no toy tag",
         [](const AssetCopy& a) {
             a.edit("Jatekok/robot.json", [](json& t) { t["objects"][0]["tag"] = "toy"; });
         },
         "Jatekok/robot.json: robot: the root must carry the tag 'newToy'"},
        {"too few pieces",
         [](const AssetCopy& a) {
             a.edit("Jatekok/house.json", [](json& t) {
                 // Both lists lose entry 4, so they stay in step with each other and the count
                 // itself, 4 in a category of 5, is the mistake.
                 board(t)["eredetiJatekDarabok"].erase(4);
                 board(t)["szetszortJatekdarabok"].erase(4);
             });
         },
         "Jatekok/house.json: ContainerController.eredetiJatekDarabok: 4 pieces in a category of 5-piece "
         "toys"},
        {"short list",
         [](const AssetCopy& a) { a.edit("Jatekok/train.json", [](json& t) { board(t)["yPos"].erase(6); }); },
         "Jatekok/train.json: ContainerController.yPos: 6 entries for 7 pieces"},
        {"ring piece without collider",
         [](const AssetCopy& a) {
             a.edit("Jatekok/snowman.json", [](json& t) { ringPiece(t, 1)["components"].erase(1); });
         },
         "Jatekok/snowman.json: ContainerController.szetszortJatekdarabok[1]: 'RingMiddle' needs a "
         "SphereCollider"},
        {"too slow to arrive",
         [](const AssetCopy& a) {
             a.edit("Jatekok/castle.json", [](json& t) { board(t)["lokesSpeed"] = 40; });
         },
         "Jatekok/castle.json: ContainerController.szetszortJatekdarabok[0]: sent from the check bar, the "
         "piece is "
         "not fitted within 0.4 s"},
        {"above the check bar",
         [](const AssetCopy& a) { a.edit("Jatekok/duck.json", [](json& t) { board(t)["yPos"][2] = 60; }); },
         "Jatekok/duck.json: ContainerController.szetszortJatekdarabok[2]: in front of the check bar the "
         "piece does "
         "not touch it"},
        {"slots too close",
         [](const AssetCopy& a) {
             a.edit("Jatekok/rocket.json", [](json& t) { board(t)["Foktavolsag"] = 5; });
         },
         "Jatekok/rocket.json: ContainerController.szetszortJatekdarabok[0]: one slot beside the check bar"},
        {"start on the target",
         [](const AssetCopy& a) {
             a.edit("Jatekok/icecream.json", [](json& t) {
                 board(t)["sugar"] = 0;
                 board(t)["yPos"][0] = 14;
             });
         },
         "Jatekok/icecream.json: ContainerController.szetszortJatekdarabok[0]: slot 1 puts the piece on its "
         "target"},
        {"loose gold",
         [](const AssetCopy& a) { a.edit("Jatekok/car.json", [](json& t) { board(t)["goldTime"] = 15.5; }); },
         "Jatekok/car.json: ContainerController.goldTime: 15.5 s is looser than 3 s a piece"},
        {"limits out of order",
         [](const AssetCopy& a) {
             a.edit("Jatekok/boat.json", [](json& t) { board(t)["silverTime"] = 30; });
         },
         "Jatekok/boat.json: ContainerController.goldTime: the limits must grow from gold to silver to "
         "bronze"},
        {"missing material", [](const AssetCopy& a) { a.remove("materials/windmill/cap.json"); },
         "Jatekok/windmill.json: "},
        {"two objects of one name on a reference path",
         [](const AssetCopy& a) {
             a.edit("Jatekok/airplane.json", [](json& t) {
                 // The copy is a separate value that keeps its name, so a path through that name
                 // now fits two objects. Its children are cleared so that nothing below it is
                 // doubled as well.
                 json copy = t["objects"][0]["children"][1];
                 copy["children"] = json::array();
                 t["objects"][0]["children"].push_back(copy);
             });
         },
         "Jatekok/airplane.json: "},
        {"two pieces that meet on the ring",
         [](const AssetCopy& a) {
             a.edit("Jatekok/carousel.json", [](json& t) { board(t)["Allscale"][0] = 2; });
         },
         "Jatekok/carousel.json: ContainerController.szetszortJatekdarabok: the pieces of 'carousel' overlap "
         "on "
         "the ring: 'RingBase' in slot 1 meets 'RingSteps' in slot 2"},
        {"thirteen slots that go round more than once",
         [](const AssetCopy& a) {
             // Slot 13 is twelve steps from slot 1, and 12 times 30 is 360 degrees, a full turn,
             // so the two slots fall on the same place.
             a.edit("Jatekok/carousel.json", [](json& t) { board(t)["Foktavolsag"] = 30; });
         },
         "Jatekok/carousel.json: ContainerController.szetszortJatekdarabok: the pieces of 'carousel' overlap "
         "on "
         "the ring: 'RingBase' in slot 1 meets 'RingSteps' in slot 13"},
        {"two toys of a category that look alike in their list",
         [](const AssetCopy& a) {
             // house.png is in the copy already, and copy_file fails on an existing target unless
             // told to overwrite it.
             std::filesystem::copy_file(a.root() / "JatekKepek/car.png", a.root() / "JatekKepek/house.png",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         "JatekKepek/house.png: looks almost like JatekKepek/car.png in the Five list (they differ by 0"},
        {"changed after its picture",
         [](const AssetCopy& a) {
             // The toy's own file stays as it was; the change is in a material it uses, which the
             // recorded hash has to notice too.
             a.writeText("materials/helicopter/cabin.json", R"({"colors": {"_BaseColor": "#FF0000FF"}})");
         },
         "JatekKepek/helicopter.source.json: sha256: the toy changed after its picture was rendered"},
        {"no picture record", [](const AssetCopy& a) { a.remove("JatekKepek/lighthouse.source.json"); },
         "JatekKepek/lighthouse.source.json: no record of the toy the picture was rendered from"},
        {"picture not a PNG", [](const AssetCopy& a) { a.writeText("JatekKepek/house.png", "GIF89a"); },
         "JatekKepek/house.png: not a PNG picture"},
        {"key missing from one table",
         [](const AssetCopy& a) { a.edit("lang/de.json", [](json& l) { l.erase("toy.train"); }); },
         "lang/de.json: toy.train: missing: English has it"},
        {"key only one table has",
         [](const AssetCopy& a) { a.edit("lang/fr.json", [](json& l) { l["toy.trian"] = "Train"; }); },
         "lang/fr.json: toy.trian: English has no such key"},
        {"toy name missing everywhere",
         [](const AssetCopy& a) {
             // The key goes from all five tables, so comparing them with English finds no
             // difference. What catches it is the check that each text the room or a toy shows
             // exists, reported under lang/en.json.
             for (const char* code : {"en", "hu", "de", "fr", "es"}) {
                 a.edit(std::string("lang/") + code + ".json", [](json& l) { l.erase("toy.castle"); });
             }
         },
         "lang/en.json: toy.castle: missing: the room or a toy shows this text"},
        {"a language offered under a translated name",
         [](const AssetCopy& a) { a.edit("lang/fr.json", [](json& l) { l["language.de"] = "Allemand"; }); },
         "lang/fr.json: language.de: 'Allemand': a language is offered under its own name, 'Deutsch'"},
        {"category name missing everywhere",
         [](const AssetCopy& a) {
             for (const char* code : {"en", "hu", "de", "fr", "es"}) {
                 a.edit(std::string("lang/") + code + ".json", [](json& l) { l.erase("category.5 pieces"); });
             }
         },
         "lang/en.json: category.5 pieces: missing: the room or a toy shows this text"},
        {"room label key missing",
         [](const AssetCopy& a) {
             for (const char* code : {"en", "hu", "de", "fr", "es"}) {
                 a.edit(std::string("lang/") + code + ".json", [](json& l) { l.erase("menu.close"); });
             }
         },
         "lang/en.json: menu.close: missing: the room or a toy shows this text"},
        {"a save key the save cannot use",
         [](const AssetCopy& a) { a.edit("settings.json", [](json& s) { s["saveKey"] = 55296; }); },
         "scenes/Menu.json: no save key: settings.json gives \"saveKey\" 55296"},
        {"fixed timeline list short",
         [](const AssetCopy& a) {
             a.edit("scenes/Menu.json", [](json& s) {
                 for (json& o : s["objects"]) {
                     if (o.value("name", "") == "GameController") {
                         json& anim = o["components"][0]["anim"];
                         // The list has nine entries, so the last one, at size() - 1, is entry 8,
                         // and the checker has to name the position that is now absent.
                         anim.erase(anim.size() - 1);
                     }
                 }
             });
         },
         "scenes/Menu.json: GameController (GameController): 'anim' has nothing in its entries 8 "
         "(detailsClose)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one breakage from showing up in the next.
        AssetCopy copy;
        c.breakIt(copy);
        const CheckRun run = check(copy.root());
        EXPECT_EQ(run.status, 1);
        // At least one problem line and the closing summary. The ASSERT also guards front() and
        // back() below; if it fails, the cases after this one are not run.
        ASSERT_GE(run.lines.size(), 2u);
        // The search leaves out the last line, the summary. One mistake can bring several problem
        // lines, so the expected one may stand anywhere before it.
        const bool found = std::any_of(run.lines.begin(), run.lines.end() - 1, [&](const std::string& line) {
            return line.rfind(c.expected, 0) == 0;
        });
        EXPECT_TRUE(found) << "no line starting with: " << c.expected << "\nlines:\n" << run.lines.front();
        EXPECT_NE(run.lines.back().find(" problem"), std::string::npos) << run.lines.back();
    }
}

TEST(AssetCheckTest, ARoomThatDoesNotLoadIsOneProblemOfTheRoom) {
    AssetCopy copy;
    copy.writeText("scenes/Menu.json", "{\"objects\": [");
    const CheckRun run = check(copy.root());
    EXPECT_EQ(run.status, 1);
    ASSERT_GE(run.lines.size(), 2u);
    // Here the room's line has to come first, where the cases above accept any place before the
    // summary.
    EXPECT_EQ(run.lines[0].rfind("scenes/Menu.json: ", 0), 0u) << run.lines[0];
}

// A mistake in a file made from a toy description is mended in the description: the line names it,
// and the piece and its line there when the line names the piece, its ring copy or one of its details.
TEST(AssetCheckTest, AProblemOfAMadeFileNamesItsDescriptionAndPiece) {
    AssetCopy copy;
    // tools/toys lies next to the assets folder, as it does for the shipped assets, because
    // besideAssets() works the place out from the assets path.
    const std::filesystem::path descriptions = copy.root().parent_path() / "tools" / "toys";
    std::filesystem::create_directories(descriptions);
    // Only the snowman's description is copied. The train is broken as well but has none, so a
    // single run covers both ways of naming a problem.
    std::filesystem::copy(std::filesystem::path(TOYRING_ASSETS).parent_path() / "tools/toys/snowman.json",
                          descriptions / "snowman.json");
    copy.edit("Jatekok/snowman.json", [](json& t) { ringPiece(t, 1)["components"].erase(1); });
    copy.edit("Jatekok/train.json", [](json& t) { board(t)["yPos"].erase(6); });
    ASSERT_EQ(ToyDescriptions::besideAssets(copy.root()), descriptions);
    const CheckRun run = check(copy.root(), descriptions);
    EXPECT_EQ(run.status, 1);
    const auto line = [&](const std::string& start) {
        const auto it = std::find_if(run.lines.begin(), run.lines.end(),
                                     [&](const std::string& l) { return l.rfind(start, 0) == 0; });
        return it == run.lines.end() ? std::string() : *it;
    };
    const std::string snowman = line("Jatekok/snowman.json: ContainerController.szetszortJatekdarabok[1]");
    std::ifstream in(descriptions / "snowman.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string piece = json::parse(text)["pieces"][1]["name"];
    const auto number = std::count(text.begin(), text.begin() + text.find("\"" + piece + "\""), '\n') + 1;
    EXPECT_NE(snowman.find("(made from " + (descriptions / "snowman.json").string() + ":" +
                           std::to_string(number) + ", piece '" + piece + "')"),
              std::string::npos)
        << snowman;
    // A toy with no description beside the assets is named as before.
    const std::string train = line("Jatekok/train.json: ContainerController.yPos");
    EXPECT_EQ(train.find("made from"), std::string::npos) << train;
}

// `--check` from a build warns when its copy of the assets has fallen behind the source.
TEST(CheckCommandTest, StaleFilesAreWhatTheCopyLacksOrStillHolds) {
    TempDir dir;
    const auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << text;
    };
    // The source file is written before its copy, so the copy is not the older of the two and the
    // first comparison finds nothing stale.
    for (const char* file : {"Jatekok/car.json", "Jatekok/duck.json", "JatekKepek/duck.png"}) {
        write(std::string("source/") + file, "one");
        write(std::string("copy/") + file, "one");
    }
    EXPECT_TRUE(CheckCommand::staleFiles(dir / "source", dir / "copy").empty());
    // Only the copy holds this font, yet it is absent from the expected list below; duck.png,
    // which is also only in the copy by then, is in it.
    write("copy/fonts/DejaVuSans.ttf", "the build's own");
    write("source/Jatekok/car.json", "changed");
    write("source/Jatekok/boat.json", "new");
    std::filesystem::remove(dir / "source/JatekKepek/duck.png");
    // Same size, written later.
    std::filesystem::last_write_time(
        dir / "source/Jatekok/duck.json",
        std::filesystem::last_write_time(dir / "copy/Jatekok/duck.json") + std::chrono::seconds(5));
    // The list is in path order with capitals before small letters: JatekKepek and Jatekok part at
    // the sixth letter, where 'K' comes before 'o'.
    EXPECT_EQ(CheckCommand::staleFiles(dir / "source", dir / "copy"),
              (std::vector<std::string>{"JatekKepek/duck.png", "Jatekok/boat.json", "Jatekok/car.json",
                                        "Jatekok/duck.json"}));
}

}  // namespace
