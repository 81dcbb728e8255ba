// The game's one-shot animation: the animation library's action with an end
// time that an early stop can bring forward, and the chain of root-bone
// translations that the mixer turns into root motion. Only the game's mixer
// (characters/calmixer.h) makes and drives it.
#pragma once

#include <cal3d/animation.h>
#include <cal3d/vector.h>

namespace mossvale {

class CalAnimationAction : public CalAnimation {
 public:
  explicit CalAnimationAction(CalCoreAnimation* coreAnimation);

  // Starts at weight 0 in the fade-in phase, at time 0; the end time is the
  // core animation's duration and the next root sample starts a new chain.
  bool execute(float delayIn, float delayOut, float weightTarget, bool autoLock);
  // Advances time and weight; false once the action has ended and must go.
  bool update(float deltaTime);
  // Fades the weight from its current value to 0 over blendOut seconds, never
  // past the natural end; also for an auto-locked or stopped action.
  void fadeOut(float blendOut);
  // The horizontal movement of the root since the previous sample (zero on
  // the first sample of the chain).
  CalVector takeRootTranslationDelta(const CalVector& translation);

  float getEndTime() const { return m_endTime; }
  float getDelayOut() const { return m_delayOut; }

 private:
  float m_delayIn = 0;
  float m_delayOut = 0;
  float m_weightTarget = 0;
  bool m_autoLock = false;
  float m_endTime = 0;
  bool m_firstRootSample = true;
  CalVector m_previousRootTranslation;
};

}  // namespace mossvale
