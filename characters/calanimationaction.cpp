/*
 * Runs a one-shot animation through fade-in, steady and fade-out, working out its weight from its
 * time. execute sets the phase, the times and the target weight; each update moves time on and
 * lets the phases follow one another. fadeOut rewrites the same end time, fade length and target,
 * so an early stop goes through the ordinary fade-out code.
 */
#include "characters/calanimationaction.h"

#include <cal3d/coreanimation.h>

namespace mossvale {

CalAnimationAction::CalAnimationAction(CalCoreAnimation* coreAnimation) : CalAnimation(coreAnimation) {
  setType(TYPE_ACTION);
}

bool CalAnimationAction::execute(float delayIn, float delayOut, float weightTarget, bool autoLock) {
  setState(STATE_IN);
  setWeight(0.0f);
  setTime(0.0f);
  m_delayIn = delayIn;
  m_delayOut = delayOut;
  m_weightTarget = weightTarget;
  m_autoLock = autoLock;
  m_endTime = getCoreAnimation()->getDuration();
  m_firstRootSample = true;
  return true;
}

bool CalAnimationAction::update(float deltaTime) {
  if (getState() != STATE_STOPPED) setTime(getTime() + deltaTime * getTimeFactor());

  if (getState() == STATE_IN) {
    if (getTime() < m_delayIn) {
      // With a fade-in of 0.2 and a target of 1, time 0.05 gives weight 0.25.
      setWeight(getTime() / m_delayIn * m_weightTarget);
    } else {
      setState(STATE_STEADY);
      setWeight(m_weightTarget);
    }
  }

  // Separate tests, not else branches, let one long step pass through several phases in a single
  // call.
  if (getState() == STATE_STEADY) {
    if (m_autoLock) {
      // Held on its last pose with its weight until it is stopped.
      if (getTime() > m_endTime) {
        setState(STATE_STOPPED);
        setTime(m_endTime);
      }
    } else if (getTime() >= m_endTime - m_delayOut) {
      setState(STATE_OUT);
    }
  }

  if (getState() == STATE_OUT) {
    // A fade without length has nothing left to show: the action ends.
    if (getTime() < m_endTime && m_delayOut > 0.0f) {
      setWeight((m_endTime - getTime()) / m_delayOut * m_weightTarget);
    } else {
      setWeight(0.0f);
      return false;
    }
  }
  return true;
}

void CalAnimationAction::fadeOut(float blendOut) {
  if (blendOut < 0.0f) blendOut = 0.0f;
  // At time 1.8 of 2.0 a blend of 0.5 is cut to 0.2. Past the end the difference is negative; the
  // next line makes it 0, and the next update ends the action.
  if (getTime() + blendOut > m_endTime) blendOut = m_endTime - getTime();
  if (blendOut < 0.0f) blendOut = 0.0f;
  m_endTime = getTime() + blendOut;
  m_delayOut = blendOut;
  // The fade starts from the weight reached so far, so stopping during the fade-in makes no jump.
  m_weightTarget = getWeight();
  setState(STATE_OUT);
}

CalVector CalAnimationAction::takeRootTranslationDelta(const CalVector& translation) {
  if (m_firstRootSample) {
    m_previousRootTranslation = translation;
    m_firstRootSample = false;
  }
  CalVector delta = translation - m_previousRootTranslation;
  delta.y = 0.0f;
  m_previousRootTranslation = translation;
  return delta;
}

}  // namespace mossvale
