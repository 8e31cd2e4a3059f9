/*
 * Plays the room in a real window with made-up SDL events and checks both the game's state and the
 * pixels that come out. RoomTest::SetUp looks up the board, the ring's turner and the game
 * controller once, and the tests read their fields directly. An event pushed by a test has its
 * effect only when frames() runs, so the order is push, run frames, then read a field or capture
 * the picture. Screen points count pixels from the bottom left, while SDL's own mouse events count
 * from the top.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WindowFixture.h"
#include "app/Console.h"
#include "board/ContainerController.h"
#include "board/MaterialChange.h"
#include "board/TouchControl.h"
#include "board/ellenorzosavcontroller.h"
#include "flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiScene.h"

namespace {

using engine::Object;

// The game's room with the elephant, as a player sees it after a moment.
class RoomTest : public RoomWindowTest {
  protected:
    void SetUp() override {
        RoomWindowTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // lookups below would go on with a room that failed to start.
        if (HasFatalFailure()) {
            return;
        }
        board = game().findByPath("elephant")->getComponent<ContainerController>();
        turner = game().findByPath("elephant")->getComponent<TouchControl>();
        controller = game().find<GameController>();
        ASSERT_TRUE(board && turner && controller);
    }

    Object& object(const char* path) {
        Object* o = game().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    // An element without a screen rect fails the test but still yields the origin, so the caller
    // runs on to its own checks.
    glm::vec2 centreOf(const Object& ui) {
        const std::optional<engine::Rect> rect = engine::UiScene::screenRect(ui);
        EXPECT_TRUE(rect);
        return rect ? rect->min + rect->size * 0.5f : glm::vec2(0.0f);
    }

    // A point of the 3D scene that no UI covers, for swipes.
    glm::vec2 sceneSpot() {
        const glm::vec2 spot(kSize.x * 0.5f, kSize.y * 0.55f);
        EXPECT_FALSE(engine::UiPointer::isOverUi(game(), spot));
        return spot;
    }

    // These three point at components that belong to objects of the game; the fixture only borrows
    // them.
    ContainerController* board = nullptr;
    TouchControl* turner = nullptr;
    GameController* controller = nullptr;
};

TEST_F(RoomTest, ShowsTheCameraBackgroundWhereNothingIsDrawn) {
    object("DayDecor").setActive(false);
    object("Floor").setActive(false);
    frames(1);
    const glm::ivec3 background = bytes(game().find<engine::Camera>()->backgroundColor);
    const engine::Picture picture = capture();
    std::size_t matching = 0;
    // The picture holds four bytes per pixel, so the step is 4 and alpha is left out of the
    // comparison.
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        matching += near({picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]}, background, 1);
    }
    // More than a third of the pixels must match: a 600 by 400 picture has 960000 bytes, thus
    // 240000 pixels, and needs over 80000.
    EXPECT_GT(matching, picture.rgba.size() / 4 / 3) << "of " << picture.rgba.size() / 4;
}

// The piece to place next is drawn on the "2DElem" layer in its own colour, over whatever stands
// between it and the camera.
TEST_F(RoomTest, DrawsTheWantedPieceInItsOwnColourOverTheModel) {
    // The index `turn` picks the wanted piece here and its material in eredetiMaterial below, so
    // the two lists have to run in parallel.
    Object& wanted = *board->eredetiJatekDarabok.at(static_cast<std::size_t>(board->turn));
    const glm::vec3 at = wanted.transform().position();
    const glm::vec3 eye = game().find<engine::Camera>()->transform().position();
    // An opaque green block halfway between the camera and the piece.
    Object& block = game().createObject("Block");
    block.transform().setPosition(glm::mix(eye, at, 0.5f));
    auto& renderer = block.addComponent<engine::Renderer>();
    renderer.mesh = engine::Mesh::box(glm::vec3(4.0f));
    auto green = std::make_shared<engine::Material>("green");
    green->setColor(engine::Material::kBaseColor, {0, 1, 0, 1});
    renderer.setMaterial(green);

    const glm::vec2 spot = project(at);
    // Held at full opacity, so that what shows at the spot is the piece's colour alone.
    board->pulseLowOpacity = board->pulseHighOpacity = 1.0f;
    board->pulseGlow = 0.0f;
    // Neither red nor blue has any green in it, so green at the spot can only come from the block
    // or the room. Two colours show that the piece follows its material and isn't drawn in one
    // fixed colour.
    for (engine::Color own : {engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1)}) {
        board->eredetiMaterial.at(static_cast<std::size_t>(board->turn))
            ->setColor(engine::Material::kBaseColor, own);
        // Child details carry materials of their own. One left in its old colour could lie at the
        // measured spot and spoil the reading.
        for (const auto& detail : wanted.children()) {
            if (auto* change = detail->getComponent<MaterialChange>()) {
                change->mymat->setColor(engine::Material::kBaseColor, own);
            }
        }
        frames(1);
        const glm::ivec3 seen = pixel(capture(), spot);
        // The channel to look at is red for the red round and blue for the blue one. A pixel of
        // 180,40,30 passes in the red round: 180 is over 110, and 40 is under half of 180.
        const int wantedChannel = own.x > 0 ? seen.x : seen.z;
        EXPECT_GT(wantedChannel, 110) << seen.x << "," << seen.y << "," << seen.z;
        EXPECT_LT(seen.y, wantedChannel / 2) << seen.x << "," << seen.y << "," << seen.z;
    }
    // On the ordinary layer the block hides it: the overlay is what keeps it in sight.
    wanted.setLayer("Default");
    // The details have to leave the overlay too, or they would still be drawn over the block.
    for (const auto& detail : wanted.children()) {
        detail->setLayer("Default");
    }
    frames(1);
    const glm::ivec3 hidden = pixel(capture(), spot);
    // The piece is blue since the last round, so green has to be more than twice the stronger of
    // red and blue: 30,150,40 passes because 150 is over 80.
    EXPECT_GT(hidden.y, 2 * std::max(hidden.x, hidden.z)) << hidden.x << "," << hidden.y << "," << hidden.z;
}

TEST_F(RoomTest, DrawsTheTextOfALabelInItsColour) {
    // A caption of its own on the room's canvas, which the game leaves alone.
    Object& caption = game().createObject("Caption", &object("Canvas"));
    auto& rect = caption.addComponent<engine::UiRect>();
    rect.size = {900, 300};
    auto& label = caption.addComponent<engine::Label>();
    label.fontSize = 200;
    label.color = {0.8f, 0.1f, 0.6f, 1.0f};
    const glm::ivec3 ink = bytes(label.color);
    // Pixels of the label's colour in its rect, and the highest row that has one.
    auto inkOf = [&](const std::string& text) {
        label.setText(text);
        frames(1);
        const engine::Rect box = *engine::UiScene::screenRect(caption);
        const engine::Picture picture = capture();
        // A top row of -1 means that no pixel matched, as real rows start at 0 or above.
        std::pair<int, float> found{0, -1.0f};
        for (float y = box.min.y; y < box.max().y; y += 1.0f) {
            for (float x = box.min.x; x < box.max().x; x += 1.0f) {
                if (near(pixel(picture, {x, y}), ink, 40)) {
                    ++found.first;
                    found.second = std::max(found.second, y);
                }
            }
        }
        return found;
    };
    // A few stray pixels are allowed, because something behind the caption may happen to be close
    // to the ink colour.
    EXPECT_LT(inkOf("").first, 5);
    EXPECT_GT(inkOf("00").first, 200);
    EXPECT_LT(inkOf("<color=#00FF00>00</color>").first, 5);  // the tag's colour, not the label's
    // Both texts have the same base letters, so whatever the second has more of is its accents.
    // With 1000 inked pixels for the plain text, the accented one needs more than 1100, and its
    // top must lie over 3 pixels higher.
    const auto [plain, plainTop] = inkOf("ou");
    const auto [accented, accentedTop] = inkOf("őű");
    EXPECT_GT(accented, plain + plain / 10);
    EXPECT_GT(accentedTop, plainTop + 3.0f);
}

TEST_F(RoomTest, AFingerDragTurnsTheRingByItsMovement) {
    for (float step : {20.0f, -20.0f}) {
        SCOPED_TRACE(step);
        const float before = turner->Yturn;
        glm::vec2 at = sceneSpot();
        pushFinger(SDL_FINGERDOWN, at);
        frames(1);
        // One motion goes out per frame. Ten steps of 20 pixels at 60 frames a second should turn
        // the ring by 10 × 20 / 60, about 3.33 times horizontalSpeed, and steps of -20 by as much
        // the other way.
        for (int i = 0; i < 10; ++i) {
            at.x += step;
            pushFinger(SDL_FINGERMOTION, at);
            frames(1);
        }
        pushFinger(SDL_FINGERUP, at);
        frames(1);
        // horizontalSpeed × frame time × pixels, for each of the ten frames that moved.
        EXPECT_NEAR(turner->Yturn - before, 10 * turner->horizontalSpeed * step / 60.0f, 1e-3f);
    }
    EXPECT_TRUE(controller->boxagain);  // a sideways swipe sends nothing
}

// The cover strip along the bottom is a picture only: a thumb that starts a swipe on it plays as
// anywhere else on the room.
TEST_F(RoomTest, ASwipeFromTheBottomStripTurnsTheRingAndSends) {
    frames(40);  // the strip has slid in
    Object& strip = object("Canvas/Takaro");
    const std::optional<engine::Rect> rect = engine::UiScene::screenRect(strip);
    ASSERT_TRUE(rect);
    ASSERT_GE(rect->min.y, 0.0f) << "the strip must lie on the screen";
    const glm::vec2 start(kSize.x * 0.4f, rect->min.y + rect->size.y * 0.3f);
    auto swipe = [&](glm::vec2 step, int count) {
        glm::vec2 at = start;
        pushFinger(SDL_FINGERDOWN, at);
        frames(1);
        for (int i = 0; i < count; ++i) {
            at += step;
            pushFinger(SDL_FINGERMOTION, at);
            frames(1);
        }
        pushFinger(SDL_FINGERUP, at);
        frames(1);
    };
    // With no piece in the check bar a swipe would have nothing to send, and the check on boxagain
    // below would say nothing about the strip.
    ASSERT_TRUE(game().find<ellenorzosavcontroller>()->savbe) << "a piece must stand in the check bar";
    swipe({0.0f, 40.0f}, 6);
    EXPECT_FALSE(controller->boxagain) << "a swipe up from the strip sends";
    // Read after the upward swipe, so that any turn that swipe caused isn't counted with the
    // sideways one.
    const float before = turner->Yturn;
    swipe({20.0f, 0.0f}, 8);
    EXPECT_NEAR(turner->Yturn - before, 8 * turner->horizontalSpeed * 20.0f / 60.0f, 1e-3f);
}

// SDL copies the mouse into touches when asked to; the turn must not double.
TEST_F(RoomTest, AMouseDragTurnsTheRingOnceEvenWithItsTouchCopies) {
    const glm::vec2 start = sceneSpot();
    auto pushMouse = [](Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        // SDL's y grows downwards, hence the flip: in a window 600 high, a point 100 from the
        // bottom goes out as 500.
        if (type == SDL_MOUSEMOTION) {
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(kSize.y - at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(kSize.y - at.y);
        }
        SDL_PushEvent(&e);
    };
    glm::vec2 at = start;
    pushMouse(SDL_MOUSEBUTTONDOWN, at);
    // SDL_MOUSE_TOUCHID is the id SDL gives to touches it makes from the mouse, and by it the game
    // can tell the copy from a real finger.
    pushFinger(SDL_FINGERDOWN, at, SDL_MOUSE_TOUCHID, 0);
    frames(1);
    for (int i = 0; i < 6; ++i) {
        at.x += 30.0f;
        pushMouse(SDL_MOUSEMOTION, at);
        pushFinger(SDL_FINGERMOTION, at, SDL_MOUSE_TOUCHID, 0);
        frames(1);
    }
    pushMouse(SDL_MOUSEBUTTONUP, at);
    pushFinger(SDL_FINGERUP, at, SDL_MOUSE_TOUCHID, 0);
    frames(1);
    // Yturn is compared as it stands, so the ring must start at 0. Six moves of 30 pixels give 3
    // times horizontalSpeed; counting the copies as well would give 6 times.
    EXPECT_NEAR(turner->Yturn, 6 * turner->horizontalSpeed * 30.0f / 60.0f, 1e-3f);
}

TEST_F(RoomTest, ATapOnTheSendButtonLooksPressedThenSends) {
    ASSERT_TRUE(game().find<ellenorzosavcontroller>()->savbe) << "a piece must stand in the check bar";
    Object& send = object("Canvas/SendButton");
    const engine::Rect rect = *engine::UiScene::screenRect(send);
    const glm::vec2 centre = centreOf(send);
    // The tap proves something only if this button is the topmost one at its centre.
    ASSERT_EQ(engine::UiPointer::buttonAt(game(), centre), send.getComponent<engine::Button>());
    // A spot of the button's picture away from its label.
    const glm::vec2 face(rect.min.x + rect.size.x * 0.12f, centre.y);
    const glm::ivec3 idle = pixel(capture(), face);

    pushFinger(SDL_FINGERDOWN, centre);
    frames(1);
    EXPECT_TRUE(send.getComponent<engine::Button>()->pressed());
    const glm::ivec3 held = pixel(capture(), face);
    for (int c = 0; c < 3; ++c) {
        // Each channel must drop by more than 8 percent: 200 when idle has to be under 184 when
        // held.
        EXPECT_LT(held[c], idle[c] * 0.92f) << "channel " << c;
    }
    EXPECT_TRUE(controller->boxagain);  // nothing sent until the finger lifts

    pushFinger(SDL_FINGERUP, centre);
    frames(1);
    EXPECT_FALSE(controller->boxagain);
    EXPECT_TRUE(controller->kalapacs->isPlaying());
    EXPECT_EQ(pixel(capture(), face), idle);
}

TEST_F(RoomTest, KeysSendAndTurnTheRingAsTheInputFileSays) {
    ASSERT_TRUE(game().find<ellenorzosavcontroller>()->savbe) << "a piece must stand in the check bar";
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    frames(1);
    EXPECT_FALSE(controller->boxagain);

    // A tap turns the ring on by one slot, where it settles; held, the key goes on slot by slot.
    const float slot = board->Foktavolsag;
    struct Press {
        SDL_Keycode key;
        int heldFrames;
        float slots;
    };
    // Ten frames of holding still make one slot, while twenty make two. The turns add up over the
    // table to 1, 2, 1 and -1 slots from the start, which is why each press measures from its own
    // `before`.
    const Press presses[] = {
        {SDLK_RIGHT, 1, 1.0f}, {SDLK_RIGHT, 10, 1.0f}, {SDLK_LEFT, 1, -1.0f}, {SDLK_LEFT, 20, -2.0f}};
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << "held for " << p.heldFrames << " frames");
        const float before = turner->Yturn;
        pushKey(SDL_KEYDOWN, p.key);
        frames(p.heldFrames);
        pushKey(SDL_KEYUP, p.key);
        // The ring needs these frames after the key is up to come to rest on its slot; read
        // earlier, it could still be between two.
        frames(30);
        EXPECT_NEAR(turner->Yturn - before, p.slots * slot, 1e-3f);
    }
}

TEST_F(RoomTest, EscapeOpensTheMenuAndClosesItAgain) {
    ASSERT_FALSE(controller->knotmenuopen);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(30);
    EXPECT_TRUE(controller->knotmenuopen);
    // No key-up was sent in between, yet the second key-down has to count as a press of its own.
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(30);
    EXPECT_FALSE(controller->knotmenuopen);
    // Neither press may leave a line in the log that names the key.
    for (const engine::LogLine& line : game().log().take()) {
        EXPECT_EQ(line.text.find("key Escape"), std::string::npos) << line.text;
    }
}

TEST_F(RoomTest, ClosingTheWindowQuitsTheGame) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frames(1);
    EXPECT_TRUE(game().quitRequested());
}

TEST_F(RoomTest, TheConsoleStepsTheWindowAndSavesWhatItShows) {
    Console console(game(), window.get());
    // The count includes the frames run before the console existed: 5 of them, and the 3 stepped
    // here make 8.
    EXPECT_EQ(engine::Json::parse(console.execute("step 3"))["frame"], 8);
    const std::filesystem::path file = engine->dataDir() / "shot.png";
    EXPECT_EQ(console.execute("screenshot " + file.string()), R"({"ok":true})");
    // No frame runs between the screenshot and this capture, so both show the same picture. PNG
    // loses nothing, which allows the byte for byte comparison below.
    const engine::Picture shown = capture();
    std::optional<engine::Picture> saved = engine::loadPictureFile(file, game().log());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, kSize.x);
    EXPECT_EQ(saved->height, kSize.y);
    EXPECT_EQ(saved->rgba, shown.rgba);

    // The path uses the picture just saved as if it were a folder, so writing there has to fail,
    // and the console must answer with an error.
    const std::string refused = console.execute("screenshot " + (file / "inside-a-file.png").string());
    EXPECT_NE(refused.find("\"error\""), std::string::npos) << refused;
}

}  // namespace
