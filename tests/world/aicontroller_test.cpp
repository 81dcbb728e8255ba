/*
 * Drives aicontroller through a subclass that logs its handler calls. init registers the states
 * and enters the first, changestate makes another one current and puts the one left on the
 * history, and update runs the current state's handler with the frame time. States must be
 * registered before they are entered, as an unknown name ends the process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/aicontroller.h"

namespace {

// A controller with the states "a" to "h" and "hop", which records every
// handler call with the frame time it saw.
class aic_recorder : public aicontroller {
 public:
  // The flag belongs to the caller, as it is read after the controller is gone.
  explicit aic_recorder(bool* destroyed = nullptr) : destroyed(destroyed) {}
  ~aic_recorder() override {
    if (destroyed) *destroyed = true;
  }

  void init() override {
    aicontroller::init();
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"})
      registerstate(name, &aic_recorder::record);
    registerstate("hop", &aic_recorder::hop);
    // The change comes last, because "a" must be registered before it can be entered.
    changestate("a");
  }

  void record() { calls.push_back(current + "@" + std::to_string(dt)); }
  // Changes state and goes on: the rest of the handler still runs.
  void hop() {
    changestate("b");
    calls.push_back("hop ran on");
  }

  size_t statecount() const { return states.size(); }
  bool isinitialised() const { return initialised; }
  void registerforcheck(const std::string& name) { registerstate(name, &aic_recorder::record); }

  std::vector<std::string> calls;
  bool* destroyed;
};

}  // namespace

TEST(aicontroller, HistoryKeepsTheLastSixStatesLeft) {
  struct Case {
    std::vector<std::string> changes;  // after init has entered "a"
    std::string current;
    std::vector<std::string> history;
  };
  // Entering "a" in init leaves the empty name behind, so that comes first. In the row up to "h"
  // eight names are left in all, and the empty one and "a" drop out.
  const Case cases[] = {
      {{}, "a", {""}},
      {{"b", "c"}, "c", {"", "a", "b"}},
      {{"b", "c", "d", "e", "f"}, "f", {"", "a", "b", "c", "d", "e"}},
      // Seven changes a -> h: the oldest names are gone.
      {{"b", "c", "d", "e", "f", "g", "h"}, "h", {"b", "c", "d", "e", "f", "g"}},
      // A change to the current state is a change like any other.
      {{"b", "b"}, "b", {"", "a", "b"}},
      {{"a"}, "a", {"", "a"}},
  };
  for (const Case& c : cases) {
    aic_recorder r;
    r.init();
    for (const std::string& s : c.changes) r.changestate(s);
    EXPECT_EQ(r.getstate(), c.current);
    EXPECT_EQ(r.getpreviousstates(), c.history) << "after " << c.changes.size() << " changes";
  }
}

TEST(aicontroller, UpdateRunsTheCurrentHandlerWithThisFramesTime) {
  aic_recorder r;
  r.init();
  EXPECT_TRUE(r.isinitialised());
  r.update(0.5f);
  r.changestate("c");
  r.update(0.25f);
  const std::vector<std::string> expected = {"a@0.500000", "c@0.250000"};
  EXPECT_EQ(r.calls, expected);
}

TEST(aicontroller, ChangeInsideAHandlerTakesEffectNextFrame) {
  aic_recorder r;
  r.init();
  r.changestate("hop");
  // Only hop runs in this frame, although it has already made "b" current; the handler of "b"
  // waits for the next update.
  r.update(1);
  EXPECT_EQ(r.getstate(), "b");
  const std::vector<std::string> first = {"hop ran on"};
  EXPECT_EQ(r.calls, first);
  r.update(1);
  const std::vector<std::string> second = {"hop ran on", "b@1.000000"};
  EXPECT_EQ(r.calls, second);
}

TEST(aicontroller, BeforeInitNothingRunsAndNoStateIsMadeUp) {
  aic_recorder r;
  EXPECT_EQ(r.getstate(), "");
  EXPECT_TRUE(r.getpreviousstates().empty());
  r.update(1);
  EXPECT_TRUE(r.calls.empty());
  // Looking up the empty current state must not add an entry to the table.
  EXPECT_EQ(r.statecount(), 0u);
}

TEST(aicontroller, ReleasedThroughTheBase) {
  bool destroyed = false;
  // Deleting through the base pointer reaches the subclass only if the base destructor is virtual.
  aicontroller* c = new aic_recorder(&destroyed);
  delete c;
  EXPECT_TRUE(destroyed);
}

TEST(aicontroller, OwnerIsStoredNotOwned) {
  // A local variable must not be deleted, so the controller may only keep its address.
  int object = 7;
  aic_recorder r;
  EXPECT_EQ(r.getowner<int>(), nullptr);
  r.setowner(&object);
  EXPECT_EQ(r.getowner<int>(), &object);
}

TEST(aicontrollerDeathTest, UnregisteredStateEndsTheProcess) {
  aic_recorder r;
  r.init();
  // The call runs in a child process, so the exit does not end the test run; the message must name
  // the state.
  EXPECT_EXIT(r.changestate("nowhere"), ::testing::ExitedWithCode(255), "nowhere");
}

TEST(aicontrollerDeathTest, StateRegisteredTwiceEndsTheProcess) {
  aic_recorder r;
  r.init();
  // init has already registered "c", and a second handler must not silently replace the first.
  EXPECT_EXIT(r.registerforcheck("c"), ::testing::ExitedWithCode(255), "registered twice");
}
