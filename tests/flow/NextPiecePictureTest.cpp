// The picture of the wanted piece by the clock: a live copy of that ring piece, standing where the
// camera shows it inside its rect, following the wanted piece from send to send and gone once the toy
// is finished.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "board/ContainerController.h"
#include "flow/NextPiecePicture.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiScene.h"
#include "support/ShippedRoomTest.h"

namespace {

using engine::Rect;

// Drives the shipped room through its text commands and checks the copy in two ways: by the meshes
// it draws with, and by where its vertices land on the screen.
class NextPiece : public testing_support::ShippedRoomTest {
  protected:
    NextPiece() : ShippedRoomTest(7) { run("step 120"); }

    ContainerController& board() { return *engine_->find<ContainerController>(); }
    NextPiecePicture& picture() { return *engine_->find<NextPiecePicture>(); }

    // Gathers mesh addresses over the whole subtree, so two equal sets mean the same mesh objects
    // are shared, not merely similar shapes. Repeated meshes count once, and positions play no
    // part.
    static std::set<const engine::Mesh*> meshesOf(const engine::Object& object) {
        std::set<const engine::Mesh*> meshes;
        // A named std::function, captured by reference, lets the lambda call itself for the
        // children.
        std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
            if (const auto* renderer = o.getComponent<engine::Renderer>(); renderer && renderer->mesh) {
                meshes.insert(renderer->mesh.get());
            }
            for (const auto& child : o.children()) {
                visit(*child);
            }
        };
        visit(object);
        return meshes;
    }

    // Where the copy's corners fall on the screen, in pixels from the bottom left.
    Rect shownBounds() {
        const engine::Camera& camera = *engine_->find<engine::Camera>();
        const glm::vec2 screen = engine_->input().screenSize();
        const glm::mat4 viewProjection = camera.projectionMatrix(screen.x / screen.y) * camera.viewMatrix();
        // Inverted infinities let the first vertex set both corners; a copy without any mesh would
        // leave them infinite.
        glm::vec2 low(INFINITY), high(-INFINITY);
        std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
            if (const auto* renderer = o.getComponent<engine::Renderer>(); renderer && renderer->mesh) {
                const glm::mat4 model = o.transform().localToWorld();
                for (const engine::Mesh::Vertex& v : renderer->mesh->vertices()) {
                    const glm::vec4 clip = viewProjection * model * glm::vec4(v.position, 1.0f);
                    // Dividing by w gives -1..1, which is then scaled to 0..1 and to pixels: on a
                    // 1280 wide screen, 0.5 becomes 0.75 and lands at 960.
                    const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
                    low = glm::min(low, at);
                    high = glm::max(high, at);
                }
            }
            for (const auto& child : o.children()) {
                visit(*child);
            }
        };
        // The copy is dereferenced unchecked, so call this only while a piece is wanted.
        visit(*picture().copy());
        // Rect takes a corner and a size, not two corners.
        return {low, high - low};
    }

    // Checks the bar before each drag, so a piece already in place is sent without turning the
    // ring; it gives up after 13 checks.
    void rightSend() {
        for (int slots = 0; slots <= 12; ++slots) {
            if (board().ellenorzosavAktiv && board().id == board().turn) {
                // The controller picks the bar's id up in its frame step, so one frame must pass
                // before the send.
                run("step 1");
                run("call GameController GameController Boxolas");
                run("step 90");
                return;
            }
            run("drag 30 0 10");
            run("step 2");
        }
        // FAIL leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        FAIL() << "the wanted piece never came into the check bar";
    }
};

TEST_F(NextPiece, TheCopyIsTheWantedRingPieceAndFollowsItFromSendToSend) {
    for (int sent = 0; sent < 2; ++sent) {
        // Kept by value, because the send below advances the board's own turn.
        const int turn = board().turn;
        const engine::Object& wanted = *board().szetszortJatekdarabok[static_cast<std::size_t>(turn)];
        ASSERT_EQ(picture().shownPiece(), &wanted) << "turn " << turn;
        ASSERT_NE(picture().copy(), nullptr);
        EXPECT_EQ(meshesOf(*picture().copy()), meshesOf(wanted)) << "turn " << turn;
        EXPECT_EQ(picture().copy()->layer(), engine::DrawList::kOverlayLayer);
        ASSERT_NO_FATAL_FAILURE(rightSend());
        ASSERT_EQ(board().turn, turn + 1);
    }
}

// On every screen shape the copy shows inside the rect by the clock, and keeps there as it turns.
TEST_F(NextPiece, TheCopyShowsInsideItsRectOnEveryScreen) {
    const engine::Object& rect = *engine_->findByPath("Canvas/NextPiece");
    for (const glm::vec2 screen : {glm::vec2(1280, 960), glm::vec2(1950, 900), glm::vec2(844, 390),
                                   glm::vec2(390, 844), glm::vec2(900, 1950)}) {
        engine_->input().setScreenSize(screen);
        // Four samples, 20 steps apart, catch the copy at different angles of its turning.
        for (int frame = 0; frame < 4; ++frame) {
            run("step 20");
            const Rect shown = shownBounds();
            const Rect plate = *engine::UiScene::screenRect(rect);
            EXPECT_GE(shown.min.x, plate.min.x) << screen.x << "x" << screen.y;
            EXPECT_GE(shown.min.y, plate.min.y) << screen.x << "x" << screen.y;
            EXPECT_LE(shown.max().x, plate.max().x) << screen.x << "x" << screen.y;
            EXPECT_LE(shown.max().y, plate.max().y) << screen.x << "x" << screen.y;
            // Staying inside the rect would also hold for a speck, so the longer side must exceed
            // 40% of the rect's height: over 40 pixels for a height of 100.
            EXPECT_GT(std::max(shown.size.x, shown.size.y), 0.4f * plate.size.y)
                << screen.x << "x" << screen.y << ": too small to read";
        }
    }
}

TEST_F(NextPiece, AFinishedToyHasNoCopy) {
    // Turns count from 0, so a maxturn of 2 means three sends.
    const int pieces = board().maxturn + 1;
    for (int sent = 0; sent < pieces; ++sent) {
        ASSERT_NE(picture().copy(), nullptr) << "before send " << sent;
        ASSERT_NO_FATAL_FAILURE(rightSend());
    }
    run("step 30");
    // Greater rather than equal to maxturn + 1, since the finish advances the turn as well as the
    // board's own send.
    EXPECT_GT(board().turn, board().maxturn);
    EXPECT_EQ(picture().shownPiece(), nullptr);
    EXPECT_EQ(picture().copy(), nullptr);
    // Looks in the scene itself, so a copy that was merely forgotten by the picture would still be
    // found.
    EXPECT_EQ(engine_->findByPath("NextPieceCopy"), nullptr);
}

}  // namespace
