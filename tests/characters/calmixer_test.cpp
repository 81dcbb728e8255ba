// The game's mixer: root motion of one-shot animations, cycles in place, the
// early stop and the fade that never outlasts an action.
#include "characters/calmixer.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/characters/calfixtures.h"

namespace {

using calfixtures::track;

// The three animations last one second and move the root one unit, along x, z or y. Time played
// and distance moved are therefore the same number: after 0.5 s the root is at 0.5.
class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    core.setCoreSkeleton(calfixtures::rootandchild());
    slidex = core.addCoreAnimation(track(0, 1, {{0, CalVector(0, 0, 0)}, {1, CalVector(1, 0, 0)}}));
    slidez = core.addCoreAnimation(track(0, 1, {{0, CalVector(0, 0, 0)}, {1, CalVector(0, 0, 1)}}));
    hop = core.addCoreAnimation(track(0, 1, {{0, CalVector(0, 0, 0)}, {1, CalVector(0, 1, 0)}}));
    remodel();
  }

  // A fresh model of the core model with the game's mixer installed.
  void remodel() {
    // The old model is destroyed when the new one is assigned, so the mixer pointer is taken anew
    // at once. Mixer and action pointers from before this call must not be used after it.
    model = std::make_unique<CalModel>(&core);
    mixer = mossvale::installmixer(model.get());
  }
  // The model goes first because it refers to the core model; the tracks are freed while the core
  // model can still list its animations.
  void TearDown() override {
    model.reset();
    for (int id = 0; id < core.getCoreAnimationCount(); ++id) mossvale::freetracks(core.getCoreAnimation(id));
  }

  // One model update, as the world runs it once per frame.
  void frame(float dt) { model->update(dt); }
  CalVector delta() const { return mixer->getRootTranslationDelta(); }
  CalBone* root() { return model->getSkeleton()->getBone(0); }

  CalCoreModel core{"test"};
  int slidex = -1, slidez = -1, hop = -1;
  std::unique_ptr<CalModel> model;
  mossvale::CalMixer* mixer = nullptr;
};

}  // namespace

TEST_F(Mixer, IsTheModelsMixerButNotTheLibrarysDefault) {
  EXPECT_EQ(model->getAbstractMixer(), mixer);
  // The model's own accessor assumes the library's class, so it gives nothing.
  EXPECT_EQ(model->getMixer(), nullptr);
  EXPECT_FALSE(mixer->executeAction(99, 0, 0));
  EXPECT_FALSE(mixer->blendCycle(-1, 1, 0));
  EXPECT_FALSE(mixer->stopAction(99, 0));
  EXPECT_TRUE(mixer->getAnimationActionList().empty());
}

TEST_F(Mixer, AMovingRootIsReportedAndKeptAtTheOriginInThePose) {
  ASSERT_TRUE(mixer->executeAction(slidex, 0, 0, 1, true));
  // The first skeleton update after the start only begins the chain.
  frame(0);
  EXPECT_FLOAT_EQ(delta().x, 0);
  frame(1.0f);
  // The whole second is played in one update, so the delta is the full unit while the root's x in
  // the pose stays 0. A caller who moves the character by the delta would otherwise count the step
  // twice.
  EXPECT_FLOAT_EQ(delta().x, 1.0f);
  EXPECT_FLOAT_EQ(delta().y, 0);
  EXPECT_FLOAT_EQ(delta().z, 0);
  EXPECT_FLOAT_EQ(root()->getTranslationAbsolute().x, 0);
  // The child follows the root: it stays above the origin.
  EXPECT_FLOAT_EQ(model->getSkeleton()->getBone(1)->getTranslationAbsolute().x, 0);
  // Held on its last pose: no further movement.
  frame(0.5f);
  EXPECT_FLOAT_EQ(delta().x, 0);
}

TEST_F(Mixer, VerticalRootMovementStaysInThePose) {
  mixer->executeAction(hop, 0, 0, 1, true);
  frame(0);
  frame(1.0f);
  EXPECT_FLOAT_EQ(delta().x, 0);
  EXPECT_FLOAT_EQ(delta().y, 0);
  EXPECT_FLOAT_EQ(delta().z, 0);
  EXPECT_FLOAT_EQ(root()->getTranslationAbsolute().y, 1.0f);
}

TEST_F(Mixer, TheWeightScalesTheDelta) {
  struct Case {
    float delayin, target, expected;
  };
  // A half weight by its target, and one halfway through its fade-in.
  const Case cases[] = {{0, 0.5f, 0.5f}, {2.0f, 1.0f, 0.5f}};
  for (const Case& c : cases) {
    // A fresh model keeps the first case's held action out of the second. There, 1 s of a 2 s
    // fade-in gives weight 0.5, times one unit moved is 0.5. The weight at the end of the update
    // counts; its average over the update would give 0.25.
    remodel();
    mixer->executeAction(slidex, c.delayin, 0, c.target, true);
    frame(0);
    frame(1.0f);
    EXPECT_FLOAT_EQ(delta().x, c.expected) << "delay in " << c.delayin << ", target " << c.target;
  }
}

TEST_F(Mixer, TwoActionsReportTheWeightedSum) {
  mixer->executeAction(slidex, 0, 0, 1, true);
  mixer->executeAction(slidez, 0, 0, 0.5f, true);
  frame(0);
  frame(1.0f);
  // The weights are not normalised: 1 * 1 along x and 0.5 * 1 along z. Divided by their total of
  // 1.5, the deltas would be about 0.67 and 0.33.
  EXPECT_FLOAT_EQ(delta().x, 1.0f);
  EXPECT_FLOAT_EQ(delta().z, 0.5f);
}

TEST_F(Mixer, ACycleMovesInPlaceAndReportsNothing) {
  ASSERT_TRUE(mixer->blendCycle(slidex, 1, 0));
  frame(0);
  frame(0.5f);
  EXPECT_FLOAT_EQ(delta().x, 0);
  EXPECT_NEAR(root()->getTranslationAbsolute().x, 0.5f, 1e-5f);
  ASSERT_TRUE(mixer->clearCycle(slidex, 0.25f));
  frame(0.1f);
  EXPECT_EQ(mixer->getAnimationCycle().size(), 1u);
  frame(0.2f);
  EXPECT_TRUE(mixer->getAnimationCycle().empty());
}

TEST_F(Mixer, AnActionWithoutAutoLockEndsAndOneWithItStaysStopped) {
  mixer->executeAction(slidex, 0, 0.2f, 1, false);
  mixer->executeAction(slidez, 0, 0.2f, 1, true);
  // At 0.9 s the first action is inside its fade-out, which begins at 1 - 0.2 = 0.8 s, but is
  // still listed. At 1.1 s it is gone, while the locked one stays at time 1.0 with full weight:
  // its delay out does not start by itself.
  frame(0.9f);
  EXPECT_EQ(mixer->getAnimationActionList().size(), 2u);
  frame(0.2f);
  ASSERT_EQ(mixer->getAnimationActionList().size(), 1u);
  mossvale::CalAnimationAction* held = mixer->getAnimationActionList().front();
  EXPECT_EQ(held->getState(), CalAnimation::STATE_STOPPED);
  EXPECT_FLOAT_EQ(held->getTime(), 1.0f);
  EXPECT_FLOAT_EQ(held->getWeight(), 1.0f);
}

TEST_F(Mixer, StopActionWithoutBlendRemovesOnlyTheMostRecent) {
  mixer->executeAction(slidex, 0, 0, 1, true);
  frame(0.1f);
  mixer->executeAction(slidex, 0, 0, 1, true);
  // New actions go to the front of the list, so the older one is at the back.
  mossvale::CalAnimationAction* older = mixer->getAnimationActionList().back();
  EXPECT_TRUE(mixer->stopAction(slidex, 0));
  ASSERT_EQ(mixer->getAnimationActionList().size(), 1u);
  EXPECT_EQ(mixer->getAnimationActionList().front(), older);
}

TEST_F(Mixer, StopActionWithABlendFadesEveryMatchOut) {
  mixer->executeAction(slidex, 0, 0, 1, true);
  mixer->executeAction(slidex, 0, 0, 1, true);
  mixer->executeAction(hop, 0, 0, 1, true);
  frame(0.1f);
  // False means that nothing was removed at once; with a blend of 0 the same call returns true.
  // After 0.1 of the 0.2 s the weight is 0.5, and after 0.21 s both matches are gone.
  EXPECT_FALSE(mixer->stopAction(slidex, 0.2f));
  frame(0.1f);
  int fading = 0;
  for (mossvale::CalAnimationAction* action : mixer->getAnimationActionList())
    if (action->getCoreAnimation() == core.getCoreAnimation(slidex)) {
      ++fading;
      EXPECT_NEAR(action->getWeight(), 0.5f, 1e-5f);
    }
  EXPECT_EQ(fading, 2);
  frame(0.11f);
  ASSERT_EQ(mixer->getAnimationActionList().size(), 1u);
  EXPECT_EQ(mixer->getAnimationActionList().front()->getCoreAnimation(), core.getCoreAnimation(hop));
}

TEST_F(Mixer, AFadeNeverOutlastsTheActionsNaturalEnd) {
  mixer->executeAction(slidex, 0, 0, 1, true);
  frame(0.9f);
  mossvale::CalAnimationAction* action = mixer->getAnimationActionList().front();
  // A fade of 0.5 s begun at 0.9 s would end at 1.4 s. The end stays at 1.0 s and the fade shrinks
  // to 0.1 s, so half the weight is left at 0.95 s, and at 1.01 s the action is gone in spite of
  // its lock.
  action->fadeOut(0.5f);
  EXPECT_FLOAT_EQ(action->getEndTime(), 1.0f);
  EXPECT_NEAR(action->getDelayOut(), 0.1f, 1e-6f);
  EXPECT_EQ(action->getState(), CalAnimation::STATE_OUT);
  frame(0.05f);
  EXPECT_NEAR(action->getWeight(), 0.5f, 1e-4f);
  frame(0.06f);
  EXPECT_TRUE(mixer->getAnimationActionList().empty());
}

TEST_F(Mixer, AFadeStartsFromTheWeightTheActionHas) {
  mixer->executeAction(slidex, 0, 0, 0.8f, true);
  frame(0.2f);
  // Half of the 0.4 s fade takes the weight from 0.8 to 0.4; a fade that began at full weight
  // would give 0.5 here.
  EXPECT_FALSE(mixer->stopAction(slidex, 0.4f));
  frame(0.2f);
  EXPECT_NEAR(mixer->getAnimationActionList().front()->getWeight(), 0.4f, 1e-5f);
  // One held on its last pose has no time left: the stop ends it.
  mixer->executeAction(hop, 0, 0, 1, true);
  // This step also uses up the 0.2 s left of the slide's fade, so the list can be empty at the
  // end.
  frame(1.5f);
  ASSERT_EQ(mixer->getAnimationActionList().front()->getState(), CalAnimation::STATE_STOPPED);
  mixer->stopAction(hop, 0.3f);
  frame(0.01f);
  EXPECT_TRUE(mixer->getAnimationActionList().empty());
}
