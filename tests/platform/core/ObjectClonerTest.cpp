/*
 * Checks how the engine copies a tree of objects, either whole or in two moves, first the top
 * object and later its children, and how parts that are made on demand come into being. The
 * fixture builds one template holding a reference to an object inside the tree and another to an
 * object outside it, because a copy must treat the two differently. Recorder components write the
 * steps they run into one shared journal. Tests clear it just before the action they judge, so
 * that lines from the setup do not count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

class ObjectClonerTest : public ::testing::Test {
  protected:
    ObjectClonerTest() {
        engine_->registry().add<Recorder>();
        Recorder::journal().clear();
        outside_ = &engine_->createObject("Outside");
        template_ = &engine_->createObject("Template");
        template_->setTag("emoji");
        template_->setLayer("2DElem");
        // Copies carry the same labels as the template. With the template switched off, a
        // "template:" line written during a frame can come only from a copy.
        template_->setActive(false);
        template_->transform().setLocalPosition({1, 2, 3});
        template_->transform().setLocalScale(2.0f);
        engine::Object& face = engine_->createObject("Face", template_);
        engine_->createObject("Mouth", &face);
        Recorder& r = template_->addComponent<Recorder>();
        r.label = "template";
        r.count = 7;
        r.target = engine::refTo(&face);
        Recorder& pointsOut = face.addComponent<Recorder>();
        pointsOut.label = "face";
        pointsOut.target = engine::refTo(outside_);
    }

    TestEngine engine_;
    // Plain pointers to objects that the engine owns; no test here destroys either of them.
    engine::Object* outside_;
    engine::Object* template_;
};

TEST_F(ObjectClonerTest, CopiesTheTreeWithItsFieldsAndOwnReferences) {
    // Drops the lines that the template's own components wrote as they were added.
    Recorder::journal().clear();
    engine::Object& copy = engine_->instantiate(*template_, outside_);
    EXPECT_EQ(copy.parent(), outside_);
    EXPECT_EQ(copy.name(), "Template");
    EXPECT_EQ(copy.tag(), "emoji");
    EXPECT_EQ(copy.layer(), "2DElem");
    // The copy is switched off like its template, yet the journal below shows its creation steps:
    // being off does not hold them back.
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(copy.transform().localScale(), 2.0f);
    ASSERT_NE(copy.findChild("Face"), nullptr);
    ASSERT_NE(copy.findChild("Face")->findChild("Mouth"), nullptr);

    auto* r = copy.getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "template");
    EXPECT_EQ(r->count, 7);
    // A reference into the copied tree points at the copy, one out of it keeps its target.
    EXPECT_EQ(r->target.get(), copy.findChild("Face"));
    EXPECT_EQ(copy.findChild("Face")->getComponent<Recorder>()->target.get(), outside_);
    // The creation steps ran once, after every field was in place.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"template:awake", "face:awake"}));
}

TEST_F(ObjectClonerTest, CopiesStartOnTheNextFrameAndLeaveTheOriginalAlone) {
    engine::Object& copy = engine_->instantiate(*template_);
    // The copy comes out switched off and would not start without this.
    copy.setActive(true);
    // The template must still hold 7 at the end, which shows that the copy has fields of its own.
    copy.getComponent<Recorder>()->count = 1;
    Recorder::journal().clear();
    engine_.step();
    EXPECT_EQ(Recorder::journal().front(), "template:start");
    EXPECT_EQ(template_->getComponent<Recorder>()->count, 7);
    EXPECT_EQ(engine_->findWithTag("emoji"), &copy);  // the template itself is inactive
}

TEST_F(ObjectClonerTest, AssetsMadeAtRunTimeAreShared) {
    auto material = std::make_shared<engine::Material>("made at run time");
    material->setColor("_BaseColor", {1, 0, 0, 1});
    auto& renderer = template_->addComponent<engine::Renderer>();
    renderer.setMaterial(material);
    engine::Object& copy = engine_->instantiate(*template_);
    // Compares pointers, so an equal material made anew would fail.
    EXPECT_EQ(copy.getComponent<engine::Renderer>()->sharedMaterial(), material);
}

// A copy alone leaves its children for later: its references into them are empty until they come, then
// lead to the copies; what the copy was given meanwhile stays.
TEST_F(ObjectClonerTest, ACopyAloneTakesItsChildrenLaterAndLeadsItsReferencesToThem) {
    engine::Object& copy = engine_->instantiateAlone(*template_, outside_);
    auto* r = copy.getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(copy.children().empty());
    EXPECT_EQ(r->label, "template");
    EXPECT_EQ(r->target.get(), nullptr);  // not the template's face

    // Changes the copied 7 between the two moves; if the second move wrote the fields again, the 7
    // would be back.
    r->count = 1;
    Recorder::journal().clear();
    engine_->instantiateChildren(*template_, copy);
    engine::Object* face = copy.findChild("Face");
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->findChild("Mouth"), nullptr);
    EXPECT_EQ(r->target.get(), face);
    EXPECT_EQ(r->count, 1);
    EXPECT_EQ(face->getComponent<Recorder>()->target.get(), outside_);
    // Only the new child has its creation step here; the copy itself does not get a second one.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"face:awake"}));
    // The children were copied and not moved: the template still has its own.
    EXPECT_EQ(template_->findChild("Face")->parent(), template_);
}

// Parts made later are made once, by the first look that needs them: a child asked for by name, a
// path, a copy of the whole; never for an object already removed.
TEST_F(ObjectClonerTest, LaterPartsAreMadeOnceByTheFirstLookThatNeedsThem) {
    class Eyes : public engine::LaterParts {
      public:
        explicit Eyes(int& made) : made_(made) {}
        void make(engine::Object& object) const override {
            ++made_;
            object.engine().createObject("Eyes", &object);
        }

      private:
        // A reference, so that the const make() can count and the test can read the count after
        // handing the object over.
        int& made_;
    };
    // Three ways to reach the child. The last one copies the head, so the parts have to be made on
    // the head for its copies to have them.
    const std::function<engine::Object*(engine::Object&)> looks[] = {
        [](engine::Object& o) { return o.findChild("Eyes"); },
        [this](engine::Object& o) { return engine_->findByPath("Outside/" + o.name() + "/Eyes"); },
        [this](engine::Object& o) { return engine_->instantiate(o).findChild("Eyes"); },
    };
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        SCOPED_TRACE(i);
        int made = 0;
        // The heads share one parent, so each needs its own name for the look by path to reach the
        // right one.
        engine::Object& head = engine_->createObject("Head" + std::to_string(i), outside_);
        head.setLaterParts(std::make_shared<const Eyes>(made));
        // Reading the list of children is not a look: it shows what is there and makes nothing.
        EXPECT_TRUE(head.children().empty());
        EXPECT_NE(looks[i](head), nullptr);
        // Finds what the first look made. In the copying case the child is by now an ordinary one
        // and is copied with the head, so the count stays at 1.
        EXPECT_NE(looks[i](head), nullptr);
        EXPECT_EQ(made, 1);
        EXPECT_FALSE(head.partsToCome());
        EXPECT_EQ(head.children().size(), 1u);
    }
    int made = 0;
    engine::Object& gone = engine_->createObject("Gone");
    gone.setLaterParts(std::make_shared<const Eyes>(made));
    // No step follows, so the object is marked as removed but still in memory, and asking it below
    // is valid.
    engine_->destroy(gone);
    EXPECT_EQ(gone.findChild("Eyes"), nullptr);
    EXPECT_EQ(made, 0);
}

}  // namespace
