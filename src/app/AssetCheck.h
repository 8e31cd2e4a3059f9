#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/PictureLikeness.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

class ContainerController;

// The checker of the authored data: everything the game takes for granted about the room, the
// catalogue, the toys, their pictures and the language tables, which a mistake in a data file would
// otherwise show only in play. Each problem names the file and the place in it.
class AssetCheck {
  public:
    struct Problem {
        std::string file;   // under the assets root
        std::string place;  // where in the file; may be empty
        std::string what;
    };

    // The room the toys are played in, and the catalogue that lists them.
    static constexpr const char* kRoom = "Menu";
    static constexpr const char* kCatalogue = "catalogue/FishingKnots.json";
    // How close a start point may come to its target: the flight's scale divides by that distance.
    static constexpr float kNearestStart = 1.0f;
    // The frame time of the simulated send: a slow frame, so that a toy passes on slow devices too.
    static constexpr float kSimulatedFrame = 1.0f / 30.0f;
    // A gold medal never asks less than this of a player, in seconds per piece.
    static constexpr float kLoosestGoldPerPiece = 3.0f;

    // Checks the assets under `assetsRoot` (the player's data is not touched), prints one line per
    // problem and a summary to `out`, and gives the exit status: 0 when all is well, 1 otherwise. A
    // problem of a file made from a toy description in `descriptions` names the description too.
    static int run(const std::filesystem::path& assetsRoot, std::ostream& out,
                   const std::filesystem::path& descriptions = {});

    explicit AssetCheck(engine::Engine& engine) : engine_(engine) {}
    // Every check, in the order the lines are printed.
    std::vector<Problem> check();
    std::size_t toysChecked() const { return toys_; }
    std::size_t languagesChecked() const { return languages_; }

  private:
    struct Toy {
        std::string category;  // "Three", "Five", ...
        std::size_t pieces;    // the category's piece count
        std::size_t index;
        std::string name;
        std::string model;
        std::string picture;
    };

    void problem(std::string file, std::string place, std::string what);
    // Takes the lines the engine logged meanwhile as problems of `file`.
    bool takeLog(const std::string& file);

    bool checkRoom();
    void checkRequiredFields(const std::string& file, const engine::Object& object);
    void checkMeshFiles();
    std::vector<Toy> checkCatalogue();
    void checkToy(const Toy& toy);
    void checkBoard(const std::string& file, const ContainerController& board, std::size_t pieces);
    void checkPieces(const std::string& file, const ContainerController& board, std::size_t pieces);
    void checkRing(const std::string& file, const ContainerController& board, std::size_t pieces);
    void checkSends(const std::string& file, const ContainerController& board, std::size_t pieces);
    // No two ring pieces meet, whatever slots they are scattered to.
    void checkSpacing(const std::string& file, const ContainerController& board, std::size_t pieces);
    void checkPicture(const Toy& toy);
    void checkPicturesApart();
    void checkTexts(const std::vector<Toy>& toys);
    std::set<std::string> roomTextKeys() const;

    engine::Engine& engine_;
    std::vector<Problem> problems_;
    const engine::Object* bar_ = nullptr;     // the room's check bar
    const engine::Object* zone_ = nullptr;    // the room's middle zone
    std::vector<std::string> categoryNames_;  // as the catalogue names them
    // The pictures checked so far, by category, as PictureLikeness compares them.
    struct Thumbnail {
        std::string file;
        PictureLikeness::Thumbnail thumbnail;
    };
    std::map<std::string, std::vector<Thumbnail>> thumbnails_;
    std::size_t toys_ = 0;
    std::size_t languages_ = 0;
};
