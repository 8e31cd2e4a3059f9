/*
 * Loads the game's room in a private engine, walks everything the catalogue lists, and turns each
 * mistake in the authored data into a line of output and a failing exit status. run() owns the
 * engine and the printing; check() runs the checks in a fixed order, because later ones rely on
 * what earlier ones found: the room supplies the check bar, the middle zone and the catalogue's
 * path, and the catalogue supplies the toys and category names. Findings gather in problems_,
 * either stated directly through problem() or lifted from the engine's log by takeLog(). The log
 * is shared by all checks, so it is emptied at set points to keep one file's errors from being
 * blamed on another. A check that finds its subject missing reports it and returns before the
 * steps that would dereference it.
 */
#include "app/AssetCheck.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "app/PictureLikeness.h"
#include "app/RingSpacing.h"
#include "app/ToyDescriptions.h"
#include "app/ToyDigest.h"
#include "board/ContainerController.h"
#include "board/RingModel.h"
#include "board/TouchControl.h"
#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "data/FishingKnots.h"
#include "data/SceneTags.h"
#include "flow/GameController.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/encoding/Picture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFile.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/TextLabel.h"

using nlohmann::json;

namespace {

// Used for messages and for stripping the loader's prefix, while loading itself goes by kRoom. The
// two are separate texts, so they must change together.
constexpr const char* kRoomFile = "scenes/Menu.json";
constexpr const char* kMeshFolder = "meshes";
constexpr const char* kToyTag = SceneTags::kToy;
constexpr const char* kBarTag = RingModel::kCheckBarTag;
constexpr const char* kZoneTag = RingModel::kMiddleZoneTag;
// Followed by a language code: the text under "language.de" is the name of the language whose
// table is de.json.
constexpr const char* kLanguageNameKey = "language.";
// checkTexts spells out lang/en.json in its messages, so another code here needs those changed
// too.
constexpr const char* kFallbackLanguage = "en";
constexpr auto kCategories = catalogueCategories<FishingKnots>();
// The picture on a list button is square and at least this many pixels wide.
constexpr int kSmallestPicture = 256;

std::string modelFile(const std::string& model) {
    return std::string(KnotMenuControl::kModelFolder) + "/" + model + ".json";
}

std::string pictureFile(const std::string& picture) {
    return std::string(KnotMenuControl::kPictureFolder) + "/" + picture + KnotMenuControl::kPictureExtension;
}

std::string recordFile(const std::string& picture) {
    return std::string(KnotMenuControl::kPictureFolder) + "/" + picture + ToyDigest::kRecordSuffix;
}

// Gives places the look of an array access: "ThreePrefab_name" and 2 become "ThreePrefab_name[2]",
// counting from 0 as the JSON list does.
std::string indexed(const std::string& list, std::size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

// "%g" drops trailing zeros, so 3.0 prints as "3" and 7.5 as "7.5", where std::to_string would
// print "3.000000".
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A null object and an object without a BoxCollider both give nullopt, so callers test one thing.
// The box holds half extents: a size of 2 under a world scale of 3 gives 2 * 0.5 * 3 = 3 on that
// axis.
std::optional<engine::WorldBox> worldBox(const engine::Object* object) {
    const auto* box = object ? object->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) {
        return std::nullopt;
    }
    const engine::Transform& t = object->transform();
    return engine::WorldBox{t.transformPoint(box->center), glm::mat3_cast(t.rotation()),
                            box->size * 0.5f * t.lossyScale()};
}

}  // namespace

// The return value is meant to be the process's exit status, so it depends on the problems alone
// and not on how many toys or languages were found.
int AssetCheck::run(const std::filesystem::path& assetsRoot, std::ostream& out,
                    const std::filesystem::path& descriptions) {
    // The checker never reads nor writes the player's data: it gets an empty folder of its own.
    engine::EngineConfig own;
    own.assetsRoot = assetsRoot;
    // The process id in the name keeps two checkers running at once from sharing, and then
    // deleting, one folder.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("toyring-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    own.persistentDataPath = own.dataPath = scratch;
    std::vector<Problem> problems;
    std::size_t toys = 0;
    std::size_t languages = 0;
    {
        // The inner scope destroys the engine before its folder is removed below. What must
        // outlive it, the problems and the two counts, is copied to variables outside.
        engine::Engine engine(own);
        engine.log().setEcho(false);
        registerGameComponents(engine.registry());
        AssetCheck checker(engine);
        problems = checker.check();
        // Both counts are filled in by check(), so they are read after it.
        toys = checker.toysChecked();
        languages = checker.languagesChecked();
    }
    // With an error code passed, a failed removal does not throw, and a leftover folder does not
    // change the result of the check.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);

    const ToyDescriptions made(descriptions);
    for (const Problem& p : problems) {
        // A problem of a whole file has an empty place, and its separator is left out too: "file:
        // what" instead of "file: : what".
        const std::string text = (p.place.empty() ? "" : p.place + ": ") + p.what;
        out << p.file << ": " << text << made.madeFrom(p.file, text) << "\n";
    }
    const std::string checked = "the room, " + std::to_string(toys) + " toys and " +
                                std::to_string(languages) + " languages under " + assetsRoot.string();
    if (!problems.empty()) {
        out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << checked
            << "\n";
        return 1;
    }
    out << "no problems in " << checked << "\n";
    return 0;
}

// The order is part of the result, since problems are printed as they were added. It is also a
// chain of needs: checkCatalogue fills categoryNames_ for checkTexts, and checkPicture fills
// thumbnails_ for checkPicturesApart, which therefore waits until the loop over the toys is done.
std::vector<AssetCheck::Problem> AssetCheck::check() {
    problems_.clear();
    // Without a usable room there is no DataManager to name the catalogue, so nothing after this
    // could run.
    if (!checkRoom()) {
        return problems_;
    }
    // Done before any toy is instantiated, so that what is found here belongs to the room's own
    // file.
    for (const auto& root : engine_.roots()) {
        checkRequiredFields(kRoomFile, *root);
    }
    checkMeshFiles();
    const std::vector<Toy> toys = checkCatalogue();
    for (const Toy& toy : toys) {
        checkToy(toy);
        checkPicture(toy);
    }
    checkPicturesApart();
    checkTexts(toys);
    return problems_;
}

void AssetCheck::problem(std::string file, std::string place, std::string what) {
    problems_.push_back({std::move(file), std::move(place), std::move(what)});
}

// Takes all the lines waiting in the log, not just those about `file`, so the log must hold
// nothing older when the work on `file` starts. Lines below error level are dropped. The result
// tells whether at least one error was found.
bool AssetCheck::takeLog(const std::string& file) {
    bool any = false;
    for (const engine::LogLine& line : engine_.log().take()) {
        if (line.level == engine::LogLevel::Error) {
            // The loader's lines name the file already.
            const std::string named = file + ": ";
            // rfind with position 0 tests for a prefix. "scenes/Menu.json: no such object" is
            // stored as "no such object", because run() prints the file name in front again.
            problem(file, "", line.text.rfind(named, 0) == 0 ? line.text.substr(named.size()) : line.text);
            any = true;
        }
    }
    return any;
}

// --- the room -------------------------------------------------------------------------------------

bool AssetCheck::checkRoom() {
    // Loading builds and checks every object, reference and asset of the room; no frame runs, so the
    // menu does not start and nothing of the player's is read.
    if (!engine_.loadScene(kRoom)) {
        takeLog(kRoomFile);
        // A load that fails without logging an error must still leave a problem behind, or run()
        // would report success. problems_ was cleared just before, so empty means that nothing was
        // logged as an error.
        if (problems_.empty()) {
            problem(kRoomFile, "", "the room cannot be loaded");
        }
        return false;
    }
    // A load that succeeds may still have logged errors; they count as problems but do not stop
    // the check.
    takeLog(kRoomFile);
    bar_ = engine_.findWithTag(kBarTag);
    zone_ = engine_.findWithTag(kZoneTag);
    // A missing bar or zone is reported once here and does not end the check. checkSends looks for
    // both again and leaves out the tests that need them.
    if (!worldBox(bar_)) {
        problem(kRoomFile, "",
                std::string("no check bar: an object tagged '") + kBarTag + "' with a BoxCollider");
    }
    if (!worldBox(zone_)) {
        problem(kRoomFile, "",
                std::string("no middle zone: an object tagged '") + kZoneTag + "' with a BoxCollider");
    }
    // These end the check because later steps dereference the DataManager found in the room
    // without testing it again.
    if (!engine_.find<GameController>() || !engine_.find<KnotMenuControl>() || !engine_.find<DataManager>()) {
        problem(kRoomFile, "", "the room needs a GameController, a KnotMenuControl and a DataManager");
        return false;
    }
    return true;
}

// Reports an object before its children and goes down the whole tree, so a gap deep inside a toy
// is found too. The object's path and the component's kind together tell apart equal fields on
// different objects.
void AssetCheck::checkRequiredFields(const std::string& file, const engine::Object& object) {
    // Each class's table names what it cannot work without: required references and the fixed entries
    // of lists that code plays by position (timelines, sounds).
    for (const auto& component : object.components()) {
        for (const std::string& line : component->fieldTable().missing(*component)) {
            problem(file, object.path() + " (" + component->kind() + ")", line);
        }
    }
    for (const auto& child : object.children()) {
        checkRequiredFields(file, *child);
    }
}

// --- the catalogue --------------------------------------------------------------------------------

std::vector<AssetCheck::Toy> AssetCheck::checkCatalogue() {
    // Safe to dereference: check() comes here after checkRoom() has found a DataManager.
    const DataManager& manager = *engine_.find<DataManager>();
    const std::string file = manager.fishing_defaultList.path();
    std::vector<Toy> toys;
    if (file.empty() || !manager.fishing_defaultList) {
        problem(kRoomFile, "DataManager.fishing_defaultList", "no default catalogue");
        return toys;
    }
    // Read again as plain JSON so that the lists can be compared as they were written, with their
    // own lengths and types. An unreadable catalogue gives an empty list of toys, and check() goes
    // on to the texts.
    const auto catalogue = engine_.resources().loadJson(file);
    if (!catalogue || !catalogue->is_object()) {
        takeLog(file);
        return toys;
    }
    const json categories = catalogue->value("category", json::array());
    // Kept for checkTexts, which requires an English text for each of these names.
    for (const json& name : categories) {
        if (name.is_string()) {
            categoryNames_.push_back(name);
        }
    }
    if (categories.size() != std::size(kCategories)) {
        problem(file, "category",
                "names " + std::to_string(categories.size()) + " categories, not " +
                    std::to_string(std::size(kCategories)));
    }
    // Shared by all categories, so a model listed under two different piece counts is a duplicate
    // as well.
    std::map<std::string, std::string> seen;  // model name → where it was listed first
    for (const auto& category : kCategories) {
        const std::string prefix = category.prefix;
        // The prefix "Three" reads "ThreeName", "ThreePrefab_name" and "ThreeTexture_name". A
        // missing list counts as an empty one and so shows up as a difference in length, unless
        // all three are missing.
        const json names = catalogue->value(prefix + "Name", json::array());
        const json models = catalogue->value(prefix + "Prefab_name", json::array());
        const json pictures = catalogue->value(prefix + "Texture_name", json::array());
        if (names.size() != models.size() || pictures.size() != models.size()) {
            problem(file, prefix + "Name/Prefab_name/Texture_name",
                    "the lists are not parallel: " + std::to_string(names.size()) + ", " +
                        std::to_string(models.size()) + " and " + std::to_string(pictures.size()) +
                        " entries");
        }
        // Unequal lists are still checked as far as all three reach: lengths of 5, 5 and 4 give
        // toys 0 to 3, and no index runs past the shortest list.
        const std::size_t count = std::min({names.size(), models.size(), pictures.size()});
        for (std::size_t i = 0; i < count; ++i) {
            const std::string place = indexed(prefix + "Prefab_name", i);
            if (!names[i].is_string() || !models[i].is_string() || !pictures[i].is_string()) {
                problem(file, indexed(prefix, i), "names, model names and picture names are texts");
                continue;
            }
            Toy toy{prefix, static_cast<std::size_t>(category.pieces), i, names[i], models[i], pictures[i]};
            // emplace leaves an existing entry alone, so a third listing still points back to the
            // first one. The repeat is not added to the toys, which keeps its model from being
            // checked twice.
            if (auto [it, fresh] = seen.emplace(toy.model, place); !fresh) {
                problem(file, place, "'" + toy.model + "' is listed already at " + it->second);
                continue;
            }
            toys.push_back(toy);
        }
    }
    return toys;
}

// --- one toy --------------------------------------------------------------------------------------

void AssetCheck::checkToy(const Toy& toy) {
    // Counted before anything can fail, so the summary's number includes toys whose model is
    // missing.
    ++toys_;
    const std::string catalogue = engine_.find<DataManager>()->fishing_defaultList.path();
    const std::string place = indexed(toy.category + "Prefab_name", toy.index);
    const auto path = engine_.resources().resolve(KnotMenuControl::kModelFolder, toy.model, ".json");
    // Empties the log so that takeLog below blames this model for nothing that was logged earlier.
    engine_.log().take();
    // A missing model is blamed on the catalogue entry that names it, since there is no model file
    // to point at.
    if (!path || !engine_.files().exists(*path)) {
        problem(catalogue, place, "no model " + modelFile(toy.model));
        return;
    }
    const std::string file = modelFile(toy.model);
    engine::Object* root = engine_.instantiateModel(KnotMenuControl::kModelFolder, toy.model);
    // takeLog stands first so that the errors are collected even when no root came back. One
    // logged error is enough to stop, as a half-built toy would only add follow-on problems.
    if (takeLog(file) || !root) {
        return;
    }
    checkRequiredFields(file, *root);
    if (root->tag() != kToyTag) {
        problem(file, root->name(), std::string("the root must carry the tag '") + kToyTag + "'");
    }
    const auto* board = root->getComponent<ContainerController>();
    if (!board) {
        problem(file, root->name(), "the root carries no ContainerController");
    } else {
        if (board->MentesName != toy.model) {
            problem(file, "ContainerController.MentesName",
                    "'" + board->MentesName + "' must equal the model name '" + toy.model + "'");
        }
        checkBoard(file, *board, toy.pieces);
    }
    // No frame runs while checking, so the toy is not removed but put aside, out of the next toy's way.
    root->setActive(false);
    // Leaves the log empty for the next check, so that lines logged while this toy was examined
    // are not reported under another file.
    engine_.log().take();
}

// The number of entries in eredetiJatekDarabok is the measure for everything else here; `pieces`,
// from the catalogue's category, is compared with it once. If they differ, the toy is still
// checked with the number it really has.
void AssetCheck::checkBoard(const std::string& file, const ContainerController& board, std::size_t pieces) {
    const std::string at = "ContainerController";
    const std::size_t n = board.eredetiJatekDarabok.size();
    if (n != pieces) {
        problem(file, at + ".eredetiJatekDarabok",
                std::to_string(n) + " pieces in a category of " + std::to_string(pieces) + "-piece toys");
    }
    // With no pieces there is nothing to measure, and checkSends would read entry 0 of an empty
    // list.
    if (n == 0) {
        return;
    }
    // Lists read by piece index alongside eredetiJatekDarabok. Each needs at least n entries;
    // extra ones are accepted.
    const std::pair<const char*, std::size_t> lists[] = {
        {"szetszortJatekdarabok", board.szetszortJatekdarabok.size()},
        {"yPos", board.yPos.size()},
        {"Allscale", board.Allscale.size()},
        {"beginScale", board.beginScale.size()}};
    bool complete = true;
    for (const auto& [field, size] : lists) {
        if (size < n) {
            problem(file, at + "." + field,
                    std::to_string(size) + " entries for " + std::to_string(n) + " pieces");
            complete = false;
        }
    }
    if (board.atlatszoMaterial.empty() || !board.atlatszoMaterial[0]) {
        problem(file, at + ".atlatszoMaterial", "the highlight needs entry 0");
    }
    if (!board.secondAtlatszoMaterial) {
        problem(file, at + ".secondAtlatszoMaterial", "no material for the details of pieces still to place");
    }
    if (!board.popUp) {
        problem(file, at + ".popUp", "no timeline for a fitted piece");
    }
    if (!board.SecondFocus) {
        problem(file, at + ".SecondFocus", "no look-at point for the cameras");
    }
    // Strict at each step, so equal limits fail as well: 6, 10 and 10 is reported because silver
    // is not below bronze.
    if (!(board.goldTime > 0.0f && board.goldTime < board.silverTime &&
          board.silverTime < board.bronzeTime)) {
        problem(file, at + ".goldTime",
                "the limits must grow from gold to silver to bronze: " + number(board.goldTime) + ", " +
                    number(board.silverTime) + ", " + number(board.bronzeTime));
    }
    // For a toy of 3 pieces the limit is 3 * 3 = 9 s: a gold time of 9 passes and 10 is reported.
    if (board.goldTime > kLoosestGoldPerPiece * static_cast<float>(n)) {
        problem(file, at + ".goldTime",
                number(board.goldTime) + " s is looser than " + number(kLoosestGoldPerPiece) + " s a piece");
    }
    if (board.lokesSpeed <= 0.0f) {
        problem(file, at + ".lokesSpeed", "a sent piece would never arrive");
    }
    checkPieces(file, board, n);
    // checkRing and checkSends index the four lists up to n without testing their lengths, so a
    // short list rules them out.
    if (complete) {
        checkRing(file, board, n);
    }
}

// Each gap is reported on its own, so one piece can give several lines; a null entry gives one and
// is skipped. Details are the direct children of a piece, and what lies below them is not looked
// at here.
void AssetCheck::checkPieces(const std::string& file, const ContainerController& board, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Object* piece = board.eredetiJatekDarabok[i].get();
        const std::string place = indexed("ContainerController.eredetiJatekDarabok", i);
        if (!piece) {
            problem(file, place, "no model piece");
            continue;
        }
        const auto* renderer = piece->getComponent<engine::Renderer>();
        if (!renderer || !renderer->mesh || !renderer->sharedMaterial()) {
            problem(file, place, "'" + piece->name() + "' needs a Renderer with a mesh and a material");
        }
        if (!piece->getComponent<engine::TimelinePlayer>()) {
            problem(file, place, "'" + piece->name() + "' needs a TimelinePlayer");
        }
        for (const auto& detail : piece->children()) {
            const auto* r = detail->getComponent<engine::Renderer>();
            if (!r || !r->mesh || !r->sharedMaterial()) {
                problem(file, place,
                        "detail '" + detail->name() + "' needs a Renderer with a mesh and a material");
            }
        }
    }
}

// First makes sure that the ring is put together properly, then lets checkSends and checkSpacing
// measure it. The ring centre comes from the TouchControl on the same object as the board.
void AssetCheck::checkRing(const std::string& file, const ContainerController& board, std::size_t n) {
    const auto* touch = board.object().getComponent<TouchControl>();
    const engine::Object* centre = touch ? touch->szetszortJatekokCenter.get() : nullptr;
    if (!centre) {
        // The speed is read in the else branch because a non-null centre proves that there is a
        // TouchControl.
        problem(file, "TouchControl.szetszortJatekokCenter", "no ring centre for the swipe to turn");
    } else if (touch->horizontalSpeed <= 0.0f) {
        problem(file, "TouchControl.horizontalSpeed", "the ring would never turn");
    }
    // Stays true while each ring piece exists, has a SphereCollider and hangs under the ring
    // centre. checkSends dereferences the piece, its collider and its parent without testing them
    // again.
    bool complete = true;
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Object* piece = board.szetszortJatekdarabok[i].get();
        const std::string place = indexed("ContainerController.szetszortJatekdarabok", i);
        if (!piece) {
            problem(file, place, "no ring piece");
            complete = false;
            continue;
        }
        if (!piece->getComponent<engine::SphereCollider>()) {
            problem(file, place, "'" + piece->name() + "' needs a SphereCollider to meet the check bar");
            complete = false;
        }
        if (centre && piece->parent() != centre) {
            problem(file, place, "'" + piece->name() + "' must be a child of the ring centre");
            complete = false;
        }
        if (piece == board.eredetiJatekDarabok[i].get()) {
            problem(file, place, "the ring piece is the model piece itself");
            complete = false;
        }
    }
    if (complete && centre) {
        checkSends(file, board, n);
        checkSpacing(file, board, n);
    }
}

void AssetCheck::checkSpacing(const std::string& file, const ContainerController& board, std::size_t n) {
    // One overlapping pair at most is returned, so a crowded ring gives a single line. first and
    // second are indices into szetszortJatekdarabok.
    const auto overlap = RingSpacing::firstOverlap(board, n);
    if (!overlap) {
        return;
    }
    const auto ringName = [&board](std::size_t i) {
        return "'" + board.szetszortJatekdarabok[i]->name() + "'";
    };
    problem(file, "ContainerController.szetszortJatekdarabok",
            "the pieces of '" + board.object().name() + "' overlap on the ring: " + ringName(overlap->first) +
                " in slot 1 meets " + ringName(overlap->second) + " in slot " +
                std::to_string(overlap->slot) +
                "; shrink them (Allscale) or space the slots wider (Foktavolsag)");
}

void AssetCheck::checkSends(const std::string& file, const ContainerController& board, std::size_t n) {
    // checkRing has confirmed that all ring pieces share this parent, so the transform of piece
    // 0's parent serves for the whole ring.
    const engine::Transform& ring = board.szetszortJatekdarabok[0]->parent()->transform();
    const RingModel model{board.sugar, board.Foktavolsag, board.startAngle};
    const auto bar = worldBox(bar_);
    const auto zone = worldBox(zone_);
    // The turn of the ring that brings a slot in front of the check bar: the bar's angle about the
    // ring centre. Every slot passes it, so a piece is sent from there whatever slot it has.
    const glm::vec3 barLocal = ring.inverseTransformPoint(bar ? bar->center : glm::vec3(0.0f, 0.0f, -1.0f));
    // With x as the first argument the angle counts from +z towards +x: a bar at local (1, 0, 0)
    // is at 90 degrees, one at (0, 0, -1) at 180.
    const float barAngle = glm::degrees(std::atan2(barLocal.x, barLocal.z));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string place = indexed("ContainerController.szetszortJatekdarabok", i);
        const engine::Object& piece = *board.szetszortJatekdarabok[i];
        const glm::vec3 target = board.eredetiJatekDarabok[i]->transform().position();
        const float radius = piece.getComponent<engine::SphereCollider>()->radius;
        const float a = board.Allscale[i];
        const float b = board.beginScale[i];
        const float height = board.yPos[i];
        // 1. No slot may put the piece on its target: the flight divides by that distance.
        for (std::size_t k = 1; k <= n; ++k) {
            // Slots count from 1 to n. All of them are tried because a piece may be scattered to
            // any of them, and each one that is too near gives its own line. A distance of 0.8 is
            // reported; exactly 1 passes.
            if (glm::distance(model.slotPoint(static_cast<int>(k), height), target) < kNearestStart) {
                problem(file, place, "slot " + std::to_string(k) + " puts the piece on its target");
            }
        }
        // The slot test above needs neither box; the tests below need both. checkRoom has already
        // reported the missing one.
        if (!bar || !zone) {
            continue;
        }
        // 2. In front of the bar the piece stands in it, and its neighbours on the ring do not.
        const glm::vec3 startLocal = model.pointAt(barAngle, height);
        const glm::vec3 atBar = ring.transformPoint(startLocal);
        // The collider's radius in world units at the piece's size on the ring: a radius of 0.5
        // with Allscale 2 under a ring scaled by 1.5 gives 0.5 * 2 * 1.5 = 1.5.
        const float ringRadius = radius * a * ring.lossyScale();
        if (!engine::overlaps(*bar, engine::WorldSphere{atBar, ringRadius})) {
            problem(file, place, "in front of the check bar the piece does not touch it");
        }
        // Looks one slot to either side of the bar. The break keeps it to one line per piece when
        // both sides touch.
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 next =
                ring.transformPoint(model.pointAt(barAngle + side * model.spacing, height));
            if (engine::overlaps(*bar, engine::WorldSphere{next, ringRadius})) {
                problem(file, place,
                        "one slot beside the check bar the piece still touches it: the slots are too close");
                break;
            }
        }
        // 3. Sent from there, it reaches the middle zone or its target before the board's delayed
        //    clear, growing on the way as the flight makes it grow.
        const float whole = glm::distance(startLocal, target);
        // Simulates the flight frame by frame from the bar. `whole` is measured from the
        // ring-local start, as the remaining distance in the loop is, so the two are equal on the
        // first pass.
        glm::vec3 at = atBar;
        float time = 0.0f;
        bool arrived = false;
        while (time <= RingModel::kClearDelay && !arrived) {
            // Takes the place of Allscale in the radius formula above, because the piece changes
            // size in flight and a different size meets the zone at a different moment.
            const float scale =
                RingModel::flightScale(a, b, glm::distance(ring.inverseTransformPoint(at), target), whole);
            // Tested before the move, so a piece that already touches the zone at the bar arrives
            // at time 0. Reaching the target counts even if the zone was not touched.
            arrived = engine::samePosition(at, target) ||
                      engine::overlaps(*zone, engine::WorldSphere{at, radius * scale * ring.lossyScale()});
            // At a lokesSpeed of 6 a frame of 1/30 s moves the piece 0.2 units. Time advances on
            // each pass whatever the speed, so the loop ends even for a piece that does not move.
            at = engine::moveTowards(at, target, board.lokesSpeed * kSimulatedFrame);
            time += kSimulatedFrame;
        }
        if (!arrived) {
            problem(file, place,
                    "sent from the check bar, the piece is not fitted within " +
                        number(RingModel::kClearDelay) + " s: raise lokesSpeed or move the piece");
        }
    }
}

// --- the picture ----------------------------------------------------------------------------------

void AssetCheck::checkPicture(const Toy& toy) {
    const std::string catalogue = engine_.find<DataManager>()->fishing_defaultList.path();
    const std::string place = indexed(toy.category + "Texture_name", toy.index);
    const auto path = engine_.resources().resolve(KnotMenuControl::kPictureFolder, toy.picture,
                                                  KnotMenuControl::kPictureExtension);
    // Drops older lines; the picture's faults are worded here and not taken from the log.
    engine_.log().take();
    if (!path || !engine_.files().exists(*path)) {
        problem(catalogue, place, "no picture " + pictureFile(toy.picture));
        return;
    }
    const std::string file = pictureFile(toy.picture);
    const auto bytes = engine_.files().readBytes(*path);
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, because std::equal reads as many bytes as the signature has and
    // would run past the end of a shorter file.
    if (!bytes || bytes->size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes->begin())) {
        problem(file, "", "not a PNG picture");
        return;
    }
    const std::optional<engine::Picture> picture = engine::decodePicture(*bytes, engine_.log(), file);
    engine_.log().take();
    if (!picture) {
        problem(file, "", "the PNG picture does not decode");
        return;
    }
    // Does not return: a picture of the wrong size can still be compared with the others. 256x256
    // passes, 255x255 is too small and 300x256 is not square.
    if (picture->width != picture->height || picture->width < kSmallestPicture) {
        problem(file, "",
                std::to_string(picture->width) + "x" + std::to_string(picture->height) +
                    " pixels: a list picture is square and at least " + std::to_string(kSmallestPicture) +
                    " wide");
    }
    // Stored before the record is looked at, so a picture with a missing or stale record still
    // takes part in checkPicturesApart.
    thumbnails_[toy.category].push_back({file, PictureLikeness::of(*picture)});
    // The record beside it says what toy the picture shows and how that toy was then.
    const std::string record = recordFile(toy.picture);
    const auto recordPath = engine_.resources().resolveAsset(record);
    const auto text = recordPath && engine_.files().exists(*recordPath)
                          ? engine_.files().readText(*recordPath)
                          : std::nullopt;
    // Parsing with exceptions off gives a discarded value for broken text, which is not an object.
    // A missing, unreadable or malformed record therefore ends in the same problem below.
    const json parsed = text ? json::parse(*text, nullptr, false) : json();
    if (!parsed.is_object() || !parsed.value("sha256", json()).is_string() ||
        !parsed.value("model", json()).is_string()) {
        problem(record, "", "no record of the toy the picture was rendered from: render it again");
        return;
    }
    // Compared before the digest: for a record of another toy, a differing digest would say
    // nothing about whether this toy has changed.
    if (parsed["model"] != toy.model) {
        problem(record, "model",
                "the picture shows '" + parsed["model"].get<std::string>() + "', not '" + toy.model + "'");
        return;
    }
    // Worked out afresh from the toy as it is now and compared with the one stored at rendering.
    // Without a digest there is nothing to compare, and no line is added.
    const std::optional<std::string> digest = ToyDigest::of(engine_, toy.model);
    engine_.log().take();
    if (digest && parsed["sha256"] != *digest) {
        problem(record, "sha256", "the toy changed after its picture was rendered: render it again");
    }
}

void AssetCheck::checkPicturesApart() {
    // A player picks a toy from its list by its picture: no two of one category may look alike.
    for (const auto& [category, pictures] : thumbnails_) {
        // With j below i each pair is compared once, and the later picture of the list gets the
        // line. Two toys that share one picture file have two entries here, so they are compared
        // as well. A difference of exactly kLeastDifference passes.
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                const float d = PictureLikeness::difference(pictures[j].thumbnail, pictures[i].thumbnail);
                if (d < PictureLikeness::kLeastDifference) {
                    problem(pictures[i].file, "",
                            "looks almost like " + pictures[j].file + " in the " + category +
                                " list (they differ by " + number(d) + ", at least " +
                                number(PictureLikeness::kLeastDifference) +
                                " is needed): give the toys their own colours or shapes");
                }
            }
        }
    }
}

// --- texts ----------------------------------------------------------------------------------------

std::set<std::string> AssetCheck::roomTextKeys() const {
    // A set, because several labels may show the same text.
    std::set<std::string> keys;
    // A std::function, since the lambda has to call itself for the children. Nothing here tests
    // whether an object is active, so labels of panels that start hidden count too.
    std::function<void(const engine::Object&)> visit = [&](const engine::Object& object) {
        for (const auto& component : object.components()) {
            if (const auto* label = dynamic_cast<const engine::TextLabel*>(component.get());
                label && !label->key.empty()) {
                keys.insert(label->key);
            }
        }
        for (const auto& c : object.children()) {
            visit(*c);
        }
    };
    for (const auto& root : engine_.roots()) {
        visit(*root);
    }
    return keys;
}

// Works in three passes: read all tables, compare the names that languages are given, then compare
// keys. English is held against what the game shows, and each table is then held against English,
// so a text missing everywhere is reported once, for English.
void AssetCheck::checkTexts(const std::vector<Toy>& toys) {
    const std::filesystem::path folder = engine_.resources().root() / "lang";
    std::map<std::string, std::set<std::string>> tables;  // language code → its keys
    // "language.CODE" → the name each table gives that language, by table code.
    std::map<std::string, std::map<std::string, std::string>> ownNames;
    std::error_code error;
    // With an error code passed, a folder that cannot be opened yields no entries, and the missing
    // English table becomes the problem reported.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string code = entry.path().stem().string();
        const std::string file = "lang/" + code + ".json";
        const auto table = engine_.resources().loadJson(file);
        if (!table || !table->is_object()) {
            takeLog(file);
            problem(file, "", "a language table is one JSON object of texts by key");
            continue;
        }
        // Creates the entry even for an empty JSON object, so such a table counts as a language
        // and is reported for each key it lacks. A table that could not be read is not entered at
        // all.
        std::set<std::string>& keys = tables[code];
        for (const auto& [key, text] : table->items()) {
            if (!text.is_string() || text.get<std::string>().empty()) {
                problem(file, key, "the text is empty or not a text");
            } else if (key.rfind(kLanguageNameKey, 0) == 0) {
                ownNames[key].emplace(code, text.get<std::string>());
            }
            // Added even when its text was refused above, so that the same key is not reported as
            // missing too.
            keys.insert(key);
        }
    }
    languages_ = tables.size();
    // The language panel offers each language under its own name, whatever language is shown.
    for (const auto& [key, names] : ownNames) {
        // Cuts "language.de" down to "de" and looks up the name that table gives itself. If de
        // says "Deutsch" and en says "German", the line goes to lang/en.json. When the language
        // has no name in its own table, there is nothing to compare with.
        const auto own = names.find(key.substr(std::string(kLanguageNameKey).size()));
        for (const auto& [code, name] : names) {
            if (own != names.end() && name != own->second) {
                problem("lang/" + code + ".json", key,
                        "'" + name + "': a language is offered under its own name, '" + own->second + "'");
            }
        }
    }
    if (!tables.count(kFallbackLanguage)) {
        problem("lang/en.json", "", "no English table: every missing text falls back to English");
        // All that follows compares with English, so without it each key would be reported.
        return;
    }
    // Every table holds the keys English holds, and no other: a key only one table has is a typo.
    std::set<std::string> needed = roomTextKeys();
    // Adds the texts whose keys are put together from data, which no label in the room needs to
    // carry: toy names, category names and the name of each language that has a table.
    for (const Toy& toy : toys) {
        needed.insert(KnotMenuControl::kToyNameKey + toy.model);
    }
    for (const std::string& category : categoryNames_) {
        needed.insert(KnotMenuControl::kCategoryNameKey + category);
    }
    for (const auto& [code, keys] : tables) {
        needed.insert(kLanguageNameKey + code);
    }
    const std::set<std::string>& english = tables[kFallbackLanguage];
    for (const std::string& key : needed) {
        if (!english.count(key)) {
            problem("lang/en.json", key, "missing: the room or a toy shows this text");
        }
    }
    // English is compared with itself here as well, which finds nothing.
    for (const auto& [code, keys] : tables) {
        const std::string file = "lang/" + code + ".json";
        for (const std::string& key : english) {
            if (!keys.count(key)) {
                problem(file, key, "missing: English has it");
            }
        }
        for (const std::string& key : keys) {
            if (!english.count(key)) {
                problem(file, key, "English has no such key");
            }
        }
    }
}

// --- mesh files -----------------------------------------------------------------------------------

void AssetCheck::checkMeshFiles() {
    // Every file of the folder, used or not yet: each is read whole and refused with its own line,
    // before the toys that use it say that they do not load.
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine_.resources().root() / kMeshFolder, error)) {
        if (entry.path().extension() == ".glb") {
            files.push_back(std::string(kMeshFolder) + "/" + entry.path().filename().string());
        }
    }
    // A directory is listed in no particular order; sorting makes the output the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        if (engine::MeshFile::load(engine_, file)) {
            continue;
        }
        const std::string said = "cannot load mesh file " + file + ": ";
        // Unlike takeLog, this reports lines of every level and strips the mesh loader's own
        // opening: "cannot load mesh file meshes/a.glb: too short" is stored as "too short".
        for (const engine::LogLine& line : engine_.log().take()) {
            const bool own = line.text.rfind(said, 0) == 0;
            problem(file, "", own ? line.text.substr(said.size()) : line.text);
        }
    }
}
