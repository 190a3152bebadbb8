// What the Free Pad sends, without its window.
#include "pad/PadControllers.h"

#include <gtest/gtest.h>

#include <utility>

#include "app/DeviceState.h"

namespace dazur {
namespace {

TEST(PadControllers, FirstTwoEntriesAreControllers16And17AndTheRestZero) {
  const std::pair<int, int> cases[] = {{0, 16}, {1, 17}, {2, 0}, {3, 0}, {-1, 0}, {255, 0}, {256, 16}};
  for (const auto& [index, controller] : cases) EXPECT_EQ(pad::getController(index), controller) << index;
  EXPECT_EQ(pad::PadStatusFor(kKick), 0xB0);
  EXPECT_EQ(pad::PadStatusFor(kBass), 0xB4);
}

}  // namespace
}  // namespace dazur
