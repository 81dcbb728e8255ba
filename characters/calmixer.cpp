/*
 * Plays looping cycles and one-shot actions on a model and blends them into its skeleton. The
 * blend, clear, execute and stop calls change what is playing; updateAnimation advances times and
 * weights and deletes what has ended; updateSkeleton poses the bones from that, so it belongs
 * after updateAnimation. The two lists own the animations, while the slots merely point at cycles
 * that can still be re-weighted.
 */
#include "characters/calmixer.h"

#include <cal3d/bone.h>
#include <cal3d/coreanimation.h>
#include <cal3d/corebone.h>
#include <cal3d/coremodel.h>
#include <cal3d/coretrack.h>
#include <cal3d/model.h>
#include <cal3d/skeleton.h>

#include <cmath>

namespace mossvale {

CalMixer::CalMixer(CalModel* model) : m_pModel(model) {
  int count = model && model->getCoreModel() ? model->getCoreModel()->getCoreAnimationCount() : 0;
  m_vectorAnimation.assign(static_cast<size_t>(count > 0 ? count : 0), nullptr);
}

CalMixer::~CalMixer() {
  for (CalAnimationCycle* cycle : m_listAnimationCycle) delete cycle;
  for (CalAnimationAction* action : m_listAnimationAction) delete action;
}

// Gives null for an id out of range or a missing model, which is how the public calls recognise a
// bad id.
CalCoreAnimation* CalMixer::coreanimation(int id) const {
  if (id < 0 || !m_pModel || !m_pModel->getCoreModel()) return nullptr;
  if (id >= m_pModel->getCoreModel()->getCoreAnimationCount()) return nullptr;
  return m_pModel->getCoreModel()->getCoreAnimation(id);
}

CalAnimation** CalMixer::cycleslot(int id) {
  if (!coreanimation(id)) return nullptr;
  // Growing can move the slots, so a returned pointer must not be kept across another call.
  if (static_cast<size_t>(id) >= m_vectorAnimation.size()) m_vectorAnimation.resize(static_cast<size_t>(id) + 1, nullptr);
  return &m_vectorAnimation[static_cast<size_t>(id)];
}

bool CalMixer::blendCycle(int id, float weight, float delay) {
  CalAnimation** slot = cycleslot(id);
  if (!slot) return false;
  if (!*slot) {
    // Nothing plays and nothing is asked for, so this succeeds without making a cycle.
    if (weight == 0.0f) return true;
    auto* cycle = new CalAnimationCycle(coreanimation(id));
    *slot = cycle;
    m_listAnimationCycle.push_front(cycle);
    return cycle->blend(weight, delay);
  }
  if ((*slot)->getType() != CalAnimation::TYPE_CYCLE) return false;
  auto* cycle = static_cast<CalAnimationCycle*>(*slot);
  // A cycle blended to nothing leaves its slot; the list drops it once faded.
  if (weight == 0.0f) *slot = nullptr;
  return cycle->blend(weight, delay);
}

bool CalMixer::clearCycle(int id, float delay) {
  CalAnimation** slot = cycleslot(id);
  if (!slot) return false;
  if (!*slot) return true;
  if ((*slot)->getType() != CalAnimation::TYPE_CYCLE) return false;
  auto* cycle = static_cast<CalAnimationCycle*>(*slot);
  *slot = nullptr;
  // The cycle stays in the list while it fades. A blendCycle of the same id in the meantime finds
  // the slot empty and makes a second cycle, which plays beside the fading one.
  return cycle->blend(0.0f, delay);
}

bool CalMixer::executeAction(int id, float delayIn, float delayOut, float weightTarget, bool autoLock) {
  CalCoreAnimation* core = coreanimation(id);
  if (!core) return false;
  auto* action = new CalAnimationAction(core);
  // Each call adds an action, even when the same animation already plays, so one id can have
  // several entries in the list.
  m_listAnimationAction.push_front(action);
  return action->execute(delayIn, delayOut, weightTarget, autoLock);
}

bool CalMixer::stopAction(int id, float blendOut) {
  CalCoreAnimation* core = coreanimation(id);
  if (!core) return false;
  for (auto it = m_listAnimationAction.begin(); it != m_listAnimationAction.end(); ++it) {
    CalAnimationAction* action = *it;
    if (action->getCoreAnimation() != core) continue;
    // The erased entry makes the iterator invalid, so the search ends here instead of going on to
    // older actions.
    if (blendOut == 0.0f) {
      action->completeCallbacks(m_pModel);
      delete action;
      m_listAnimationAction.erase(it);
      return true;
    }
    action->fadeOut(blendOut);
  }
  return false;
}

void CalMixer::updateAnimation(float deltaTime) {
  // This is the duration found at the end of the previous call. It is 0 when no synchronised cycle
  // had weight, and the shared time then starts again from 0.
  if (m_animationDuration == 0.0f) {
    m_animationTime = 0.0f;
  } else {
    m_animationTime += deltaTime * m_timeFactor;
    // With a duration of 2, a time of 2.5 becomes 0.5. Running backwards, fmod leaves -0.5
    // negative and the step after it makes that 1.5.
    if (m_animationTime >= m_animationDuration || m_animationTime < 0)
      m_animationTime = std::fmod(m_animationTime, m_animationDuration);
    if (m_animationTime < 0) m_animationTime += m_animationDuration;
  }

  for (auto it = m_listAnimationAction.begin(); it != m_listAnimationAction.end();) {
    CalAnimationAction* action = *it;
    if (action->update(deltaTime)) {
      action->checkCallbacks(action->getTime(), m_pModel);
      ++it;
    } else {
      // Callbacks are completed while the action still exists; it is deleted only afterwards.
      action->completeCallbacks(m_pModel);
      delete action;
      it = m_listAnimationAction.erase(it);
    }
  }

  // Cycles in step share one duration: the weighted mean of theirs.
  float accumulatedWeight = 0.0f, accumulatedDuration = 0.0f;
  for (auto it = m_listAnimationCycle.begin(); it != m_listAnimationCycle.end();) {
    CalAnimationCycle* cycle = *it;
    if (cycle->update(deltaTime)) {
      if (cycle->getState() == CalAnimation::STATE_SYNC) {
        accumulatedWeight += cycle->getWeight();
        accumulatedDuration += cycle->getWeight() * cycle->getCoreAnimation()->getDuration();
      }
      cycle->checkCallbacks(m_animationTime, m_pModel);
      ++it;
    } else {
      // A cycle still in its slot is forgotten there too.
      for (CalAnimation*& slot : m_vectorAnimation)
        if (slot == cycle) slot = nullptr;
      cycle->completeCallbacks(m_pModel);
      delete cycle;
      it = m_listAnimationCycle.erase(it);
    }
  }
  // A cycle of 1 second at weight 0.25 and one of 2 seconds at 0.75 give a shared duration of
  // 1.75. Without weight the result is 0, which also avoids a division by zero.
  m_animationDuration = accumulatedWeight > 0.0f ? accumulatedDuration / accumulatedWeight : 0.0f;
}

void CalMixer::updateSkeleton() {
  CalSkeleton* skeleton = m_pModel ? m_pModel->getSkeleton() : nullptr;
  if (!skeleton) return;
  skeleton->clearState();
  std::vector<CalBone*>& bones = skeleton->getVectorBone();
  // Gives null for a track whose bone the skeleton does not have; such a track is skipped.
  auto boneof = [&](CalCoreTrack* track) -> CalBone* {
    int id = track->getCoreBoneId();
    return id >= 0 && static_cast<size_t>(id) < bones.size() ? bones[static_cast<size_t>(id)] : nullptr;
  };

  // Gathers root movement scaled by weight: a step of 0.5 along x in an action at weight 0.5 adds
  // 0.25.
  CalVector sum(0.0f, 0.0f, 0.0f);
  for (CalAnimationAction* action : m_listAnimationAction) {
    for (CalCoreTrack* track : action->getCoreAnimation()->getListCoreTrack()) {
      CalBone* bone = boneof(track);
      if (!bone) continue;
      CalVector translation;
      CalQuaternion rotation;
      track->getState(action->getTime(), translation, rotation);
      if (bone->getCoreBone()->getParentId() == -1) {
        // The root's horizontal travel becomes the agent's movement.
        sum += action->takeRootTranslationDelta(translation) * action->getWeight();
        bone->blendState(action->getWeight(), CalVector(0.0f, translation.y, 0.0f), rotation);
      } else {
        bone->blendState(action->getWeight(), translation, rotation);
      }
    }
  }
  // Locking between the two loops gives the actions first claim on each bone; the cycles share the
  // weight that is left. With a single lock at the end, both would be averaged together.
  skeleton->lockState();

  // Synchronised cycles are sampled at the same fraction of their length: at shared time 0.875 of
  // 1.75, a cycle of 2 seconds is read at 1.0. The others use their own time.
  for (CalAnimationCycle* cycle : m_listAnimationCycle) {
    float time;
    if (cycle->getState() == CalAnimation::STATE_SYNC)
      time = m_animationDuration == 0.0f
                 ? 0.0f
                 : m_animationTime * cycle->getCoreAnimation()->getDuration() / m_animationDuration;
    else
      time = cycle->getTime();
    for (CalCoreTrack* track : cycle->getCoreAnimation()->getListCoreTrack()) {
      CalBone* bone = boneof(track);
      if (!bone) continue;
      CalVector translation;
      CalQuaternion rotation;
      track->getState(time, translation, rotation);
      bone->blendState(cycle->getWeight(), translation, rotation);
    }
  }
  skeleton->lockState();
  // Replaced at each update, not added up, so it must be used before the next one. It is zero when
  // no action plays.
  m_rootTranslationDelta = sum;
  skeleton->calculateState();
}

CalMixer* installmixer(CalModel* model) {
  CalAbstractMixer* previous = model->getAbstractMixer();
  auto* mixer = new CalMixer(model);
  // The new mixer is in place before the old one is deleted, so the model never points at a freed
  // mixer.
  model->setAbstractMixer(mixer);
  if (previous != mixer) delete previous;
  return mixer;
}

void freetracks(CalCoreAnimation* animation) {
  if (!animation) return;
  for (CalCoreTrack* track : animation->getListCoreTrack()) {
    track->destroy();
    delete track;
  }
  // Emptying the list leaves no pointers to the deleted tracks, so a second call does nothing.
  animation->getListCoreTrack().clear();
}

}  // namespace mossvale
