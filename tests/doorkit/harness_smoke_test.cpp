// The test door itself: scripted keys reach the kit, text reaches the screen model, and a
// hang-up ends a step through od_exit after the before-exit callback.
#include <gtest/gtest.h>

#include "support/door_harness.h"

TEST(DoorHarness, KeysInScreenOutHangUpEndsTheStep) {
  DoorHarness door;
  bool exitRan = false;
  od::od_control.beforeExit = [&] { exitRan = true; };
  door.keys("x");
  int level = door.run([] {
    od::_od_printf("`bright cyan`Hello %s", "caller");
    EXPECT_EQ(od::od_get_key(true), 'x');
    od::od_get_key(true);  // no keys left: the caller hangs up
  });
  EXPECT_EQ(level, 0);
  EXPECT_TRUE(exitRan);
  EXPECT_EQ(door.row(1), "Hello caller");
}
