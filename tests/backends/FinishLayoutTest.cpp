// Where the parts of the finish stand on the screen while it plays, worked out from the scene without
// drawing it: the toy's name, the toy, its balloons and the emojis against one another and against the
// clock, the buttons and the grading panel, on screens from 4:3 to 19.5:9.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FontFixture.h"
#include "app/GameComponents.h"
#include "flow/GameController.h"
#include "menu/KnotMenuControl.h"
#include "platform/backends/TextLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/UiScene.h"
#include "support/TestEngine.h"

namespace {

using engine::Object;
using engine::Rect;

// A screen rect, or nothing when no part of what it stands for is in front of the camera.
struct Seen {
    std::string what;
    Rect rect;
};

bool overlap(const Rect& a, const Rect& b) {
    const Rect common = a.intersection(b);
    return common.size.x > 0.5f && common.size.y > 0.5f;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ") to (" << r.max().x << ", " << r.max().y << ")";
    return out.str();
}

class FinishLayout {
  public:
    FinishLayout(glm::vec2 screen, const std::string& toy) : screen_(screen) {
        registerGameComponents(engine_->registry());
        engine_->input().setScreenSize(screen);
        ok_ = engine_->loadScene("Menu");
        engine_.step(3);
        if (ok_ && toy != "elephant") {
            engine_->find<KnotMenuControl>()->LoadCsomo(toy);
            engine_.step(3);
        }
        toy_ = engine_->findByPath(toy);
        ok_ = ok_ && toy_ && engine_->find<GameController>();
    }

    bool ok() const { return ok_; }
    testing_support::TestEngine& engine() { return engine_; }

    // Everything of the finish that stands on the screen now, the interface first.
    std::vector<Seen> interface() {
        std::vector<Seen> seen;
        for (const engine::UiElement& e : engine::UiScene::elements(*engine_)) {
            const std::string path = e.object->path();
            const bool hud = path == "Canvas/timePlate" || path == "Canvas/kilepesButton" ||
                             path == "Canvas/RestartButton" || path == "Canvas/DetailsButton" ||
                             path == "MenuOpenCanvas/KnotMenuOpenButton";
            if (hud || (path == "Canvas/osztalyzoPanel" && e.alpha > 0.0f)) {
                seen.push_back({path, e.rect});
            }
        }
        return seen;
    }

    std::vector<Seen> scene() {
        std::vector<Seen> seen;
        add(seen, "the name", nameRect());
        add(seen, "the toy", meshes(*toy_->findChild("Model")));
        if (const Object* balloons = toy_->findChild("Balloons"); balloons && balloons->activeInHierarchy()) {
            for (const auto& balloon : balloons->children()) {
                add(seen, "balloon " + balloon->name(), meshes(*balloon));
            }
        }
        for (const auto& root : engine_->roots()) {
            if (root->name().rfind("Emoji", 0) == 0 && root->name() != "Emojis" &&
                root->activeInHierarchy()) {
                add(seen, "emoji " + root->name(), meshes(*root));
            }
        }
        return seen;
    }

    Rect screen() const { return {{0.0f, 0.0f}, screen_}; }

    // The room's own movers where they stand now, and the parts of the play screen they must pass
    // behind: the clock, the buttons and the toy's name.
    std::vector<Seen> movers() {
        std::vector<Seen> seen;
        for (const char* path : {"Clouds/CloudA", "Clouds/CloudB", "DayDecor/Bird", "DayDecor/Windmill"}) {
            if (const Object* mover = engine_->findByPath(path); mover && mover->activeInHierarchy()) {
                add(seen, path, meshes(*mover));
            }
        }
        return seen;
    }
    std::vector<Seen> playInterface() {
        std::vector<Seen> seen = interface();
        for (const engine::UiElement& e : engine::UiScene::elements(*engine_)) {
            if (e.object->path() == "Canvas/SendButton" || e.object->path() == "Canvas/FaultPlate") {
                seen.push_back({e.object->path(), e.rect});
            }
        }
        add(seen, "the name", nameRect());
        return seen;
    }

  private:
    static void add(std::vector<Seen>& seen, std::string what, std::optional<Rect> rect) {
        if (rect) {
            seen.push_back({std::move(what), *rect});
        }
    }

    // The screen rect around points given in an object's own space; nothing when one is behind the
    // camera, which a finish view never has.
    std::optional<Rect> project(const glm::mat4& model, const std::vector<glm::vec3>& points) {
        const engine::Camera& camera = *engine_->find<engine::Camera>();
        const glm::mat4 toClip = camera.projectionMatrix(screen_.x / screen_.y) * camera.viewMatrix() * model;
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (const glm::vec3& p : points) {
            const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
            if (clip.w <= 0.0f) {
                return std::nullopt;
            }
            const glm::vec2 at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen_;
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
        if (points.empty()) {
            return std::nullopt;
        }
        return Rect{low, high - low};
    }

    // The name as drawn: its text laid out with the game's font, and the plate around it.
    std::optional<Rect> nameRect() {
        const Object& name = *engine_->findByPath("KnotName");
        const auto& label = *name.getComponent<engine::Label3D>();
        const engine::TextBlock block =
            engine::TextLayout::layout(gameFont(), label.runs(), label.fontSize, Rect{}, label.alignment);
        const glm::vec2 low = block.bounds.min - glm::vec2(label.plateMargin);
        const glm::vec2 high = block.bounds.max() + glm::vec2(label.plateMargin);
        return project(name.transform().localToWorld(),
                       {{low, 0.0f}, {high.x, low.y, 0.0f}, {high, 0.0f}, {low.x, high.y, 0.0f}});
    }

    // Every shown surface below `object`, shrunk to a point while an emoji pops in or out.
    std::optional<Rect> meshes(const Object& object) {
        std::optional<Rect> all;
        visit(object, all);
        return all;
    }

    void visit(const Object& object, std::optional<Rect>& all) {
        if (!object.activeSelf()) {
            return;
        }
        const auto* renderer = object.getComponent<engine::Renderer>();
        if (renderer && renderer->enabled() && renderer->mesh && object.transform().localScale() > 0.05f) {
            const std::vector<glm::vec3>& points = corners(*renderer->mesh);
            if (const std::optional<Rect> r = project(object.transform().localToWorld(), points)) {
                all = all ? Rect{glm::min(all->min, r->min),
                                 glm::max(all->max(), r->max()) - glm::min(all->min, r->min)}
                          : *r;
            }
        }
        for (const auto& child : object.children()) {
            visit(*child, all);
        }
    }

    // The corners of the box around a mesh, worked out once per mesh: projecting every corner of a
    // round mesh at every moment would make the test slow for nothing.
    const std::vector<glm::vec3>& corners(const engine::Mesh& mesh) {
        auto [entry, added] = boxes_.try_emplace(&mesh);
        if (added) {
            glm::vec3 low(std::numeric_limits<float>::max());
            glm::vec3 high(std::numeric_limits<float>::lowest());
            for (const engine::Mesh::Vertex& v : mesh.vertices()) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
            }
            for (int i = 0; i < 8; ++i) {
                entry->second.push_back(
                    {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
            }
        }
        return entry->second;
    }

    testing_support::TestEngine engine_;
    std::map<const engine::Mesh*, std::vector<glm::vec3>> boxes_;
    glm::vec2 screen_;
    Object* toy_ = nullptr;
    bool ok_ = false;
};

// A tall toy, two wide ones and the elephant, each played through its finish and
// looked at every tenth of a second until the free look has settled. The name, the toy and the
// balloons stand wholly on the screen and clear of each other, of the clock, the buttons and the
// grading panel; the emojis keep clear of all of them too (they may leave the screen as they rise).
TEST(FinishLayout, NothingOverlapsOrIsCutAtAnyMomentOnAnyScreen) {
    const glm::vec2 screens[] = {{1024, 768}, {1280, 720}, {1950, 900}};
    for (const char* toy : {"elephant", "rocket", "train", "helicopter"}) {
        for (const glm::vec2 screen : screens) {
            SCOPED_TRACE(testing::Message() << toy << " on " << screen.x << " x " << screen.y);
            FinishLayout room(screen, toy);
            ASSERT_TRUE(room.ok());
            room.engine()->find<GameController>()->Finish();
            int faults = 0;
            for (int tenth = 1; tenth <= 80 && faults < 5; ++tenth) {
                room.engine().step(3, 1.0f / 30.0f);
                const std::vector<Seen> ui = room.interface();
                const std::vector<Seen> parts = room.scene();
                ASSERT_GE(parts.size(), 2u);
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const Seen& a = parts[i];
                    const bool emoji = a.what.rfind("emoji", 0) == 0;
                    auto fault = [&](const std::string& why) {
                        ADD_FAILURE() << "at " << tenth / 10.0 << " s: " << a.what << " " << describe(a.rect)
                                      << " " << why;
                        ++faults;
                    };
                    if (!emoji && !inside(a.rect, room.screen())) {
                        fault("is cut by the screen's edge");
                    }
                    for (const Seen& u : ui) {
                        if (overlap(a.rect, u.rect)) {
                            fault("overlaps " + u.what + " " + describe(u.rect));
                        }
                    }
                    for (std::size_t j = i + 1; j < parts.size(); ++j) {
                        const Seen& b = parts[j];
                        // A toy's balloons are tied in a bunch; everything else stands apart, one
                        // emoji from another too.
                        const bool balloons =
                            a.what.rfind("balloon", 0) == 0 && b.what.rfind("balloon", 0) == 0;
                        if (!balloons && overlap(a.rect, b.rect)) {
                            fault("overlaps " + b.what + " " + describe(b.rect));
                        }
                    }
                    if (a.what == "emoji EmojiMedal") {
                        fault("is a medal, which no finish without one may show");
                    }
                }
            }
        }
    }
}

// Over a minute of play on every screen shape, the drifting clouds, the bird and the windmill stay
// behind the room's side of the screen: never over the clock, a button or the toy's name.
TEST(FinishLayout, TheRoomsMoversNeverPassOverTheInterface) {
    // With the phones of 844 × 390 CSS pixels either way, whose interface is laid out larger.
    const glm::vec2 screens[] = {{1280, 960}, {1920, 1080}, {1950, 900}, {900, 1950},
                                 {480, 900},  {844, 390},   {390, 844}};
    for (const glm::vec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        FinishLayout room(screen, "elephant");
        ASSERT_TRUE(room.ok());
        int faults = 0;
        for (int second = 1; second <= 60 && faults < 5; ++second) {
            room.engine().step(10, 0.1f);
            const std::vector<Seen> ui = room.playInterface();
            for (const Seen& mover : room.movers()) {
                for (const Seen& u : ui) {
                    if (overlap(mover.rect, u.rect)) {
                        ADD_FAILURE()
                            << "at " << second << " s: " << mover.what << " " << describe(mover.rect)
                            << " passes over " << u.what << " " << describe(u.rect);
                        ++faults;
                    }
                }
            }
        }
    }
}

}  // namespace
