// The game's animation mixer: the animation library's mixer with root motion
// and an early stop for one-shot animations. It is installed on a model as the
// model's abstract mixer (it answers that it is not the library's default
// mixer, so the model's own mixer accessor returns null); whoever installs it
// keeps its own pointer to it. The model destroys it.
//
// Root motion: while actions play, the horizontal movement of every root bone
// is kept out of the pose and summed, weighted, into the root translation
// delta of the last skeleton update (model space). Cycles move in place.
#pragma once

#include <cal3d/animation_cycle.h>
#include <cal3d/mixer.h>
#include <cal3d/vector.h>

#include <list>
#include <vector>

#include "characters/calanimationaction.h"

class CalModel;

namespace mossvale {

class CalMixer : public CalAbstractMixer {
 public:
  explicit CalMixer(CalModel* model);
  ~CalMixer() override;
  CalMixer(const CalMixer&) = delete;
  CalMixer& operator=(const CalMixer&) = delete;

  bool isDefaultMixer() override { return false; }

  // Starts or re-weights a looping animation over delay seconds.
  bool blendCycle(int id, float weight, float delay);
  // Fades a looping animation out over delay seconds.
  bool clearCycle(int id, float delay);
  // Starts a one-shot animation; false for an id without a core animation.
  bool executeAction(int id, float delayIn, float delayOut, float weightTarget = 1.0f, bool autoLock = false);
  // From the most recent action: with a blend out of exactly 0 the first
  // action of that animation is removed at once (true); otherwise every action
  // of it fades out over blendOut and the call returns false.
  bool stopAction(int id, float blendOut);

  void updateAnimation(float deltaTime) override;
  void updateSkeleton() override;

  const CalVector& getRootTranslationDelta() const { return m_rootTranslationDelta; }
  // Most recently started first.
  std::list<CalAnimationAction*>& getAnimationActionList() { return m_listAnimationAction; }
  std::list<CalAnimationCycle*>& getAnimationCycle() { return m_listAnimationCycle; }
  float getAnimationTime() const { return m_animationTime; }
  float getAnimationDuration() const { return m_animationDuration; }
  void setTimeFactor(float timeFactor) { m_timeFactor = timeFactor; }
  float getTimeFactor() const { return m_timeFactor; }

 private:
  CalCoreAnimation* coreanimation(int id) const;
  // The cycle slot of a core animation id, grown when animations were added
  // to the core model after the mixer was made; null for an invalid id.
  CalAnimation** cycleslot(int id);

  CalModel* m_pModel;
  // The cycle playing for each core animation id, or null.
  std::vector<CalAnimation*> m_vectorAnimation;
  std::list<CalAnimationAction*> m_listAnimationAction;
  std::list<CalAnimationCycle*> m_listAnimationCycle;
  float m_animationTime = 0;
  float m_animationDuration = 0;
  float m_timeFactor = 1;
  CalVector m_rootTranslationDelta;
};

// Makes the game's mixer and installs it on the model in place of the
// library's default one, which the model would not free. The model owns it.
CalMixer* installmixer(CalModel* model);

// Frees the tracks of a core animation: the library's core animation does not
// free them itself. Its track list is left empty.
void freetracks(CalCoreAnimation* animation);

}  // namespace mossvale
