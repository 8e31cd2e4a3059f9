/*
 * Turns the engine's callbacks into lines of text in one journal, so a test can compare the order
 * of calls across several components. Each line is the component's label, a colon and the step,
 * and trigger lines also name the other object.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

// A component that writes every step it is given into a shared journal, so that tests can check
// the order in which the engine calls them.
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
  public:
    // The one list is shared by all recorders and outlives any engine. Nothing here empties it, so
    // a test has to clear it before relying on its contents.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }

    // The table is built on the first call and reused. Bump and Add change count without writing
    // to the journal.
    static const engine::FieldTable& fields() {
        static const engine::FieldTable table = engine::FieldTable::of<Recorder>()
                                                    .add("label", &Recorder::label)
                                                    .add("count", &Recorder::count)
                                                    .add("target", &Recorder::target)
                                                    .op("Bump", [](Recorder& r) { ++r.count; })
                                                    .op("Add", [](Recorder& r, int n) { r.count += n; });
        return table;
    }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void animate() override { note("animate"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onTriggerEnter(engine::Collider& other) override { note("enter " + other.object().name()); }
    void onTriggerExit(engine::Collider& other) override { note("exit " + other.object().name()); }

    std::string label;
    int count = 0;
    engine::Ref<engine::Object> target;

  private:
    // A recorder labelled "a" writes "a:awake"; with no label the line starts with the colon.
    void note(const std::string& what) { journal().push_back(label + ":" + what); }
};
