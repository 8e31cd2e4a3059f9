#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "board/ContainerController.h"
#include "board/TouchControl.h"
#include "board/ellenorzosavcontroller.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/TimelinePlayer.h"
#include "support/TestEngine.h"

namespace board_testing {

// The room around a toy: the puzzle controller with everything its flow plays, the check bar and,
// optionally, the middle zone. Built in code so that each test can place the bar where it needs it.
struct RoomOptions {
    glm::vec3 barPosition{0.0f, 5.0f, -50.0f};
    glm::vec3 barSize{4.0f, 20.0f, 20.0f};
    float barYaw = 0.0f;  // degrees about +y: the narrow side must lie along the ring
    std::optional<glm::vec3> zonePosition = glm::vec3(0.0f, 5.0f, -25.0f);
    glm::vec3 zoneSize{40.0f, 30.0f, 6.0f};
    bool withController = true;
    bool withCheckBar = true;
};

// A toy of N plain pieces built in code: model piece i at (2i, 10, 0) with one detail part, ring
// piece i a sphere on the ring centre at the world origin.
struct ToyOptions {
    int pieces = 3;
    int ringPieces = -1;  // -1: as many as pieces
    float sugar = 50.0f;
    float Foktavolsag = 30.0f;
    float startAngle = 0.0f;
    float lokesSpeed = 200.0f;
    float yPos = 5.0f;
    float Allscale = 1.0f;
    float beginScale = 1.5f;
    float ColorSpeed = 0.0f;
    engine::Color startColor{0.0f, 0.0f, 1.0f, 0.2f};
    engine::Color endColor{1.0f, 1.0f, 1.0f, 0.8f};
    int detailsPerPiece = 1;
    std::vector<engine::Color> pieceColors;  // model piece i's own colour, repeating; grey when empty
    engine::Color detailColor{0.1f, 0.1f, 0.1f, 1.0f};
    std::string MentesName = "fixture";
};

class BoardFixture {
  public:
    explicit BoardFixture(std::uint32_t seed = 1);

    engine::Engine& engine() { return engine_.get(); }
    void buildRoom(const RoomOptions& options = {});
    ContainerController& buildToy(const ToyOptions& options = {});
    // Loads the game's room, whose menu creates the last toy (`toy` when given, as if it had been
    // chosen last time); runs frames until its board started.
    bool loadRoom(const std::string& model = "");
    // Loads a toy model of the game's assets, as the menu does.
    ContainerController& loadToy(const std::string& name);

    void step(int frames = 1, float dt = 1.0f / 60.0f) { engine_.step(frames, dt); }

    // Turns the ring so that ring piece `piece` stands at the angle `degrees` (from +z toward +x),
    // where the bar of the default room stands at 180.
    void turnRingTo(int piece, float degrees = 180.0f);
    // Turns the ring the way a swipe would, a degree a frame, from half a slot spacing away until
    // `piece` stands at `degrees`, so the bar sees one piece leave before the next one enters.
    void bringTo(int piece, float degrees = 180.0f, float dt = 1.0f / 60.0f);
    // The angle of a ring piece on the ring as the scatter left it.
    float slotAngle(int piece) const;

    // Fault sounds the controller has played so far.
    int faults() const;
    // The board's error lines logged so far, one a line.
    std::string errors();

    GameController* controller = nullptr;
    ellenorzosavcontroller* bar = nullptr;
    engine::Object* zone = nullptr;
    ContainerController* board = nullptr;
    engine::Object* toy = nullptr;
    engine::Object* ringCenter = nullptr;

    // The authored materials of the fixture toy, to compare what renderers draw with.
    std::shared_ptr<engine::Material> highlight;
    std::shared_ptr<engine::Material> detailHighlight;
    std::vector<std::shared_ptr<engine::Material>> pieceMaterials;
    std::vector<std::shared_ptr<engine::Material>> detailMaterials;

  private:
    engine::Object& labelObject(const std::string& name);

    testing_support::TestEngine engine_;
    std::vector<engine::LogLine> log_;
};

engine::Renderer& rendererOf(const engine::Ref<engine::Object>& piece);
engine::Renderer& rendererOf(engine::Object& piece);
// The material a renderer draws with now, as its name: copies keep their original's name.
std::string drawnMaterial(engine::Object& piece);

}  // namespace board_testing
