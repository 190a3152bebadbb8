/*
 * Joins two virtual backends into one device list through CombinedMidiBackend, with the first
 * part's devices ahead of the second's. A port chosen by name then sends to, or receives from,
 * only the backend that owns that device. Output id -1 names the first part's default device, and
 * an id past the end throws. Before the output is closed, the test waits until no long messages
 * are pending.
 */
#include "midi/CombinedMidiBackend.h"

#include <gtest/gtest.h>

#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "midi/VirtualMidiBackend.h"
#include "support/EventLoop.h"

namespace dazur::midi {
namespace {

TEST(CombinedMidiBackend, ListsThePlatformFirstAndRoutesByName) {
  auto platform = std::make_shared<VirtualMidiBackend>(std::vector<std::string>{"Out A", "Out B"}, "Platform Default",
                                                       std::vector<std::string>{"In A"});
  auto builtIn = std::make_shared<VirtualMidiBackend>(std::vector<std::string>{"dazur Simulator"}, "unused",
                                                      std::vector<std::string>{"dazur Simulator"});
  auto combined = std::make_shared<CombinedMidiBackend>(
      std::vector<CombinedMidiBackend::Part>{{platform, platform}, {builtIn, builtIn}});

  TMidiOutput output(combined);
  TMidiInput input(combined);
  ASSERT_EQ(output.DeviceCount(), 3);
  ASSERT_EQ(input.DeviceCount(), 2);
  std::vector<std::string> outputs;
  // Id -1 gives "Platform Default". Ids 0 to 2 give the two platform outputs and then the
  // simulator.
  for (int id = -1; id < 3; ++id) {
    output.SetDeviceID(id);
    outputs.push_back(output.ProductName());
  }
  EXPECT_EQ(outputs, (std::vector<std::string>{"Platform Default", "Out A", "Out B", "dazur Simulator"}));
  EXPECT_THROW(output.SetDeviceID(3), EmidioutputError);

  output.SetProductName("dazur Simulator");
  // The simulator is output 2, after the two platform outputs, and input 1, after "In A".
  EXPECT_EQ(output.DeviceID(), 2);
  ASSERT_TRUE(output.OpenPort());
  const std::uint8_t message[] = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
  output.SendLongMessage(message, sizeof message);
  // The message reaches only the built-in backend.
  EXPECT_TRUE(platform->Sent().empty());
  ASSERT_EQ(builtIn->Sent().size(), 1u);

  input.SetProductName("dazur Simulator");
  EXPECT_EQ(input.DeviceID(), 1);
  input.OpenPort();
  ASSERT_TRUE(input.IsOpen());
  input.StartPort();
  builtIn->Inject(0, std::vector<std::uint8_t>{0xF0, 0x01, 0xF7});
  EXPECT_EQ(input.EventCount(), 1);
  input.ClosePort();
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return output.PendingLongMessages() == 0; }));
  EXPECT_TRUE(output.ClosePort());
}

}  // namespace
}  // namespace dazur::midi
