/*
 * Checks which pairs of colliders the physics step reports as contacts, and when. Objects are
 * placed by hand, the engine is stepped, and the Recorder components write enter and exit lines
 * into one shared journal, which contacts() reads and empties. Since a bar carries no Recorder, a
 * meeting with it shows up only from the other side. The last test leaves the engine out and calls
 * the overlap functions directly, with shapes just near enough to meet and just too far apart.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

class ContactTest : public ::testing::Test {
  protected:
    // The journal is shared and outlives a test, so lines from an earlier one would otherwise be
    // read here.
    void SetUp() override { Recorder::journal().clear(); }

    // The body here is what makes contacts with a bar possible, since a bar has a trigger but no
    // body of its own.
    engine::Object& piece(const std::string& name, glm::vec3 at) {
        engine::Object& o = engine_->createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::SphereCollider>().radius = 0.5f;
        o.addComponent<engine::Rigidbody>().isKinematic = true;
        o.addComponent<Recorder>().label = name;
        return o;
    }

    engine::Object& bar(const std::string& name, glm::vec3 at) {
        engine::Object& o = engine_->createObject(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {1, 4, 1};
        return o;
    }

    // Keeps only enter and exit lines, in the order written, and clears the whole journal, so each
    // call covers just the steps since the last.
    std::vector<std::string> contacts() {
        std::vector<std::string> out;
        for (const auto& line : Recorder::journal()) {
            if (line.find(":enter") != std::string::npos || line.find(":exit") != std::string::npos) {
                out.push_back(line);
            }
        }
        Recorder::journal().clear();
        return out;
    }

    TestEngine engine_;
};

TEST_F(ContactTest, ContactsStartAndEndOnceEach) {
    engine::Object& p = piece("p", {5, 0, 0});
    bar("bar", {0, 0, 0});
    engine_.step(3, 0.02f);
    EXPECT_TRUE(contacts().empty());
    // The sphere now spans x from 0.3 to 1.3 and the bar ends at 0.5, so they overlap. Three steps
    // rather than one show that a lasting contact is not reported again.
    p.transform().setPosition({0.8f, 0, 0});
    engine_.step(3, 0.02f);
    EXPECT_EQ(contacts(), (std::vector<std::string>{"p:enter bar"}));
    p.transform().setPosition({3, 0, 0});
    engine_.step(3, 0.02f);
    EXPECT_EQ(contacts(), (std::vector<std::string>{"p:exit bar"}));
}

TEST_F(ContactTest, StartsComeBeforeEndsInRegistrationOrder) {
    engine::Object& a = piece("a", {0, 0, 0});
    engine::Object& b = piece("b", {5, 0, 0});
    bar("bar", {0, 0, 0});
    engine_.step(1, 0.02f);
    // Drops the start of a with bar, which is not under test.
    contacts();
    // In one step a leaves and b arrives: the start of b is reported first, then the end of a.
    a.transform().setPosition({-5, 0, 0});
    b.transform().setPosition({0, 0, 0});
    engine_.step(1, 0.02f);
    EXPECT_EQ(contacts(), (std::vector<std::string>{"b:enter bar", "a:exit bar"}));
}

TEST_F(ContactTest, NoContactWithoutATriggerOrWithoutABody) {
    engine::Object& p = piece("p", {0, 0, 0});
    p.getComponent<engine::SphereCollider>()->isTrigger = false;
    engine::Object& solid = bar("solid", {0, 0, 0});
    solid.getComponent<engine::BoxCollider>()->isTrigger = false;
    engine::Object& loose = engine_->createObject("loose");
    loose.addComponent<engine::SphereCollider>().isTrigger = true;
    loose.addComponent<Recorder>().label = "loose";
    bar("bar", {20, 0, 0});
    engine_.step(2, 0.02f);
    // p and solid are both solid; loose has no body but meets p, which has one; solid and loose
    // have no body between them.
    EXPECT_EQ(contacts(), (std::vector<std::string>{"p:enter loose", "loose:enter p"}));
}

TEST_F(ContactTest, SwitchedOffCollidersLeaveSilently) {
    engine::Object& p = piece("p", {0, 0, 0});
    bar("bar", {0, 0, 0});
    engine_.step(1, 0.02f);
    contacts();
    p.setActive(false);
    engine_.step(2, 0.02f);
    EXPECT_TRUE(contacts().empty());
    // The pair must be forgotten as well, or the return of p would not count as a new start.
    EXPECT_EQ(engine_->physics().contactCount(), 0u);
    p.setActive(true);
    engine_.step(1, 0.02f);
    EXPECT_EQ(contacts(), (std::vector<std::string>{"p:enter bar"}));
}

TEST(OverlapTest, ShapesMeetAtTheirSurfaces) {
    const glm::mat3 identity(1.0f);
    const glm::mat3 turned = glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    EXPECT_TRUE(engine::overlaps(engine::WorldSphere{{0, 0, 0}, 1}, engine::WorldSphere{{1.9f, 0, 0}, 1}));
    EXPECT_FALSE(engine::overlaps(engine::WorldSphere{{0, 0, 0}, 1}, engine::WorldSphere{{2.1f, 0, 0}, 1}));
    // The box's numbers are half sizes: its face lies at x = 1 and the sphere reaches in to 0.9.
    // In the corner case below, the nearest point (1, 1, 0) is about 0.57 from the centre, beyond
    // the radius.
    EXPECT_TRUE(engine::overlaps(engine::WorldBox{{0, 0, 0}, identity, {1, 1, 1}},
                                 engine::WorldSphere{{1.4f, 0, 0}, 0.5f}));
    // Near a corner the sphere misses although its centre is inside the box's reach on each axis.
    EXPECT_FALSE(engine::overlaps(engine::WorldBox{{0, 0, 0}, identity, {1, 1, 1}},
                                  engine::WorldSphere{{1.4f, 1.4f, 0}, 0.5f}));
    EXPECT_TRUE(engine::overlaps(engine::WorldBox{{0, 0, 0}, identity, {1, 1, 1}},
                                 engine::WorldBox{{1.9f, 0, 0}, identity, {1, 1, 1}}));
    EXPECT_FALSE(engine::overlaps(engine::WorldBox{{0, 0, 0}, identity, {1, 1, 1}},
                                  engine::WorldBox{{2.1f, 0, 0}, identity, {1, 1, 1}}));
    // A box turned by 45 degrees reaches sqrt(2) along x.
    EXPECT_TRUE(engine::overlaps(engine::WorldBox{{0, 0, 0}, identity, {1, 1, 1}},
                                 engine::WorldBox{{2.3f, 0, 0}, turned, {1, 1, 1}}));
    // The centres may be up to 1 + 1.41 = 2.41 apart, so 2.3 meets and 2.5 misses; unturned, 2.3
    // would already miss.
    EXPECT_FALSE(engine::overlaps(engine::WorldBox{{0, 0, 0}, identity, {1, 1, 1}},
                                  engine::WorldBox{{2.5f, 0, 0}, turned, {1, 1, 1}}));
}

}  // namespace
