// Physics benchmark: the busiest sample level's physics world stepped inside
// the game (its bodies, the heroine's character controller, the contact
// callback that applies the level's responses), and in the same run the same
// bodies and shapes in a bare Bullet world of the same make with the same
// character controller and nothing else of the game, both walking her round
// the same circle. The ratio is what the game's world costs over Bullet.
//
//   build/bench_physics [steps]        (from build/, where the data is made)
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/benchlevels.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/player.h"
#include "tests/support/playtest.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float step = 1.0f / 60;
constexpr int maxsubsteps = 7;

// Her walk: round a circle of 3 m at 4 m/s, the same in both worlds.
btVector3 walkvelocity(int i) {
  const float angle = static_cast<float>(i) * step * 4.0f / 3.0f;
  return btVector3(std::cos(angle), 0, std::sin(angle)) * 4.0f;
}

// The same objects as the game's world, sharing their shapes, in a world of
// the same make with nothing of the game.
struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btAxisSweep3 broadphase{btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000), 16384};
  btGhostPairCallback ghostpairs;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btMotionState>> motions;
  std::unique_ptr<mossvale::btKinematicCharacterController> character;

  BareWorld(btDiscreteDynamicsWorld& game, mossvale::btKinematicCharacterController& hers, float stepheight) {
    btPairCachingGhostObject* heroine = hers.getGhostObject();
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostpairs);
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
    world->setGravity(game.getGravity());
    btCollisionObjectArray& all = game.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
      btCollisionObject* o = all[i];
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
      const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
      if (btRigidBody* body = btRigidBody::upcast(o)) {
        const float mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(body->getWorldTransform()));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), body->getCollisionShape(), inertia);
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        copy->setActivationState(body->getActivationState());
        world->addRigidBody(copy.get(), group, mask);
        objects.push_back(std::move(copy));
        continue;
      }
      if (btPairCachingGhostObject::upcast(o)) {
        auto copy = std::make_unique<btPairCachingGhostObject>();
        copy->setCollisionShape(o->getCollisionShape());
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        world->addCollisionObject(copy.get(), group, mask);
        if (o == heroine) {
          auto* shape = static_cast<btConvexShape*>(o->getCollisionShape());
          character = std::make_unique<mossvale::btKinematicCharacterController>(copy.get(), shape, stepheight);
          character->setGravity(hers.getGravity());
          character->setMaxSlope(hers.getMaxSlope());
          character->setFallSpeed(hers.getFallSpeed());
          world->addAction(character.get());
        }
        objects.push_back(std::move(copy));
      }
    }
  }
  ~BareWorld() {
    if (character) world->removeAction(character.get());
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }
};

template <class Step>
double timesteps(int steps, Step&& each) {
  Clock::time_point start = Clock::now();
  for (int i = 0; i < steps; ++i) each(i);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int steps = argc > 1 ? std::atoi(argv[1]) : 20000;
  if (steps < 1) steps = 20000;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MOSSVALE_NO_DIALOGS", "1", 0);
  PlayTest play;
  const int level = busiestlevel();
  if (!play.enterlevel(level)) {
    std::fprintf(stderr, "level %d could not be entered: run from build/, where the data is made\n", level);
    return 1;
  }
  play.run(60);  // settled on the floor
  CGameWorld& world = play.world();
  Player* heroine = world.heroine;
  if (!world.dynamicsworld || !heroine || !heroine->getcharactercontroller()) {
    std::fprintf(stderr, "level %d has no physics world or no heroine\n", level);
    return 1;
  }
  mossvale::btKinematicCharacterController* ours = heroine->getcharactercontroller();
  BareWorld bare(*world.dynamicsworld, *ours, 0.35f);  // her step height
  if (!bare.character) {
    std::fprintf(stderr, "her body is not in the physics world\n");
    return 1;
  }

  btDiscreteDynamicsWorld* game = world.dynamicsworld;
  auto ingame = [&](int i) {
    ours->setVelocityForTimeInterval(walkvelocity(i), step);
    game->stepSimulation(step, maxsubsteps, step);
  };
  auto inbare = [&](int i) {
    bare.character->setVelocityForTimeInterval(walkvelocity(i), step);
    bare.world->stepSimulation(step, maxsubsteps, step);
  };
  timesteps(600, ingame);  // warm up both
  timesteps(600, inbare);
  // In turns, so that a change of the machine's speed falls on both alike.
  double a = 0, b = 0;
  const int rounds = 10;
  for (int r = 0; r < rounds; ++r) {
    a += timesteps(steps / rounds, ingame);
    b += timesteps(steps / rounds, inbare);
  }
  const int objects = game->getNumCollisionObjects();
  std::printf("Level %d: %d collision objects, %d steps of 1/60 s, her walking a circle\n\n", level, objects, steps);
  std::printf("%-40s %10s\n", "", "us a step");
  std::printf("%-40s %10.2f\n", "in the game", 1e6 * a / steps);
  std::printf("%-40s %10.2f\n", "bare Bullet, the same bodies", 1e6 * b / steps);
  std::printf("%-40s %9.2fx   (target: at most 1.2)\n", "game against bare", a / b);
  return 0;
}
