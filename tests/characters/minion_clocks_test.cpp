// The minion controller's state timers hours into a run and across the 32-bit
// clock's wrap: each ends on the very millisecond its delay gives.
#include <cstdint>

#include "tests/characters/minionfixture.h"

namespace {

// Six hours and one millisecond into the run (a reading a float cannot hold),
// and 200 ms before the clock wraps after 49.7 days.
const int64_t readings[] = {21600001, (int64_t{1} << 32) - 200};

}  // namespace

class MinionClocks : public MinionTest {
 protected:
  void SetUp() override {
    MinionTest::SetUp();
    // Far away, so that no minion notices her or reaches her.
    placeheroine(D3DXVECTOR3(60, 0, 60));
  }
  void at(int64_t start, uint32_t ms) { ticks = (start + ms) * 10000; }
};

TEST_F(MinionClocks, TheWakeupAndTheApproachTimeoutEndOnTheirLastMillisecond) {
  Minion* minion = spawn(D3DXVECTOR3(0, 0, 0));
  aicontroller* controller = minion->getaicontroller();
  for (int64_t reading : readings) {
    SCOPED_TRACE(reading);
    // The statue's skin gives way 1500 ms into the wakeup.
    at(reading, 0);
    minion->changetexture("statue");
    minion->changestate("wakeup");
    at(reading, 1499);
    controller->update(frametime);
    EXPECT_EQ(minion->currentmodel->getskin(), "statue");
    at(reading, 1500);
    controller->update(frametime);
    EXPECT_EQ(minion->currentmodel->getskin(), "standard");

    // A minion still on its way 3000 ms after setting off to attack strikes at once.
    at(reading, 0);
    minion->setposition(D3DXVECTOR3(0, 0, 0), 0, false, false);
    minion->changestate("gotoattack");
    at(reading, 2999);
    controller->update(frametime);
    EXPECT_EQ(minion->getstate(), "gotoattack");
    at(reading, 3000);
    controller->update(frametime);
    EXPECT_EQ(minion->getstate(), "prepareshorthit");
  }
}
