#include "platform/sim/sim_world.h"

#include <gtest/gtest.h>

namespace brindoma::platform::sim {
namespace {

TEST(SimWorldTest, Placeholder) {
  SimWorld world;
  world.RunFor(10);
  EXPECT_EQ(world.Now(), 10);
}

}  // namespace
}  // namespace brindoma::platform::sim
