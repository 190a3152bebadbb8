// Both ports when their device goes away while open and comes back: the loss is told once on
// the GUI thread, nothing goes into the void meanwhile, and Reconnect finds the device by name.
#include <gtest/gtest.h>

#include <functional>

#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "midi/VirtualMidiBackend.h"
#include "support/ErrorOf.h"
#include "support/EventLoop.h"

namespace dazur::midi {
namespace {

using Op = VirtualMidiBackend::Op;
using Bytes = std::vector<std::uint8_t>;

// A ten-byte SysEx used as the edit. Its length of 10 is passed explicitly to SendLongMessage.
const Bytes kSysex = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, 0x10, 0xF7};
// The message that both kinds of send must throw while the link is lost.
const char* const kGoneText = "Das MIDI-Gerät ist nicht mehr verbunden.";

class PortLinkTest : public testing::Test {
 protected:
  // Two outputs and two inputs. "Box" and "Box In" are each at index 1 in their lists, and
  // "Default" is the default output's name.
  std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>(
      std::vector<std::string>{"Other Out", "Box"}, "Default", std::vector<std::string>{"Other In", "Box In"});

  // Runs the pending events five times, so that queued loss reports reach the ports.
  static void Settle() {
    for (int i = 0; i < 5; ++i) test::ProcessPendingEvents();
  }
};

TEST_F(PortLinkTest, LostOutputIsToldOnceAndRefusesSendsUntilItsDeviceIsBack) {
  TMidiOutput port(backend);
  int losses = 0;
  port.OnLinkLost = [&] { ++losses; };
  port.SetProductName("Box");
  ASSERT_TRUE(port.OpenPort());

  backend->Unplug("Box");
  EXPECT_FALSE(port.IsLost()) << "the news reaches the port on the GUI thread's loop";
  Settle();
  EXPECT_TRUE(port.IsLost());
  EXPECT_EQ(losses, 1);
  backend->ClearSent();
  const Bytes edit = kSysex;
  // ErrorOf returns the message of the EmidioutputError the call throws.
  EXPECT_EQ(test::ErrorOf<EmidioutputError>([&] { port.SendLongMessage(edit.data(), 10); }), kGoneText);
  EXPECT_EQ(test::ErrorOf<EmidioutputError>([&] { port.SendShortMessage(0x90, 60, 100); }), kGoneText);
  EXPECT_TRUE(backend->Sent().empty());

  EXPECT_FALSE(port.Reconnect()) << "not there yet";
  EXPECT_TRUE(port.IsLost());
  // A second report of a loss that is already known must not call OnLinkLost again.
  backend->Unplug("Box");  // a second report of the same loss
  Settle();
  EXPECT_EQ(losses, 1);

  // It comes back at another place in the list: found by its name.
  backend->SetOutputNames({"Box", "Other Out"});
  EXPECT_TRUE(port.Reconnect());
  EXPECT_FALSE(port.IsLost());
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.DeviceID(), 0);
  port.SendLongMessage(edit.data(), 10);
  ASSERT_EQ(backend->Sent().size(), 1u);
  EXPECT_EQ(backend->Sent()[0].device, 0);
  EXPECT_EQ(backend->OpenOutputs(), 1u) << "the lost opening was let go";
}

TEST_F(PortLinkTest, LostInputDeliversNothingAndComesBackStarted) {
  TMidiInput port(backend);
  int losses = 0;
  int deliveries = 0;
  port.OnLinkLost = [&] { ++losses; };
  // Drains every queued event, so each delivery is counted once.
  port.OnMidiInput = [&] {
    while (port.NextEvent()) ++deliveries;
  };
  port.SetProductName("Box In");
  port.OpenPort();
  port.StartPort();

  backend->Unplug("Box In");
  Settle();
  EXPECT_TRUE(port.IsLost());
  EXPECT_EQ(losses, 1);

  backend->SetInputNames({"Other In", "Box In"});
  EXPECT_TRUE(port.Reconnect());
  EXPECT_FALSE(port.IsLost());
  // Injected at device 1, the index of "Box In" in the new input list.
  backend->Inject(1, kSysex);
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return deliveries == 1; })) << "started again as before the loss";
  EXPECT_EQ(losses, 1);
}

TEST_F(PortLinkTest, AReopenThatFailsStaysLostAndIsTriedAgain) {
  TMidiOutput port(backend);
  port.SetProductName("Box");
  ASSERT_TRUE(port.OpenPort());
  backend->Unplug("Box");
  Settle();
  backend->SetOutputNames({"Other Out", "Box"});
  // Opening fails with result::Allocated, so Reconnect returns false and the port stays lost. Once
  // the failure is set back to result::Ok, the next Reconnect opens the port.
  backend->FailOperation(Op::OpenOutput, result::Allocated);
  EXPECT_FALSE(port.Reconnect());
  EXPECT_TRUE(port.IsLost());
  backend->FailOperation(Op::OpenOutput, result::Ok);
  EXPECT_TRUE(port.Reconnect());
  EXPECT_TRUE(port.IsOpen());
}

TEST_F(PortLinkTest, ClosingEndsTheLossAndALateReportIsNotTakenForTheNextOpening) {
  TMidiOutput output(backend);
  TMidiInput input(backend);
  output.SetProductName("Box");
  ASSERT_TRUE(output.OpenPort());
  input.SetProductName("Box In");
  input.OpenPort();
  backend->Unplug("Box");
  backend->Unplug("Box In");
  Settle();
  ASSERT_TRUE(output.IsLost());
  ASSERT_TRUE(input.IsLost());
  output.ClosePort();
  input.ClosePort();
  EXPECT_FALSE(output.IsLost());
  EXPECT_FALSE(input.IsLost());
  // A closed port that is not lost has nothing to reconnect. Reconnect returns true but does not
  // open it.
  EXPECT_TRUE(output.Reconnect()) << "nothing to reconnect";
  EXPECT_FALSE(output.IsOpen());

  // A loss reported just before a close is handled only after the next open.
  backend->SetOutputNames({"Box"});
  output.SetProductName("Box");
  ASSERT_TRUE(output.OpenPort());
  // The loss report is still queued when the port is closed and opened again. Settle runs only
  // after the reopen, and the new opening must not be marked lost.
  backend->Unplug("Box");
  output.ClosePort();
  backend->SetOutputNames({"Box"});
  ASSERT_TRUE(output.OpenPort());
  Settle();
  EXPECT_FALSE(output.IsLost());
}

TEST_F(PortLinkTest, MakingThePortsAsksTheMidiSystemNothing) {
  TMidiOutput output(backend);
  TMidiInput input(backend);
  // Constructing the ports asks for no device names. ProductName then asks for the name of device
  // 0.
  EXPECT_EQ(backend->Calls(Op::OutputName) + backend->Calls(Op::InputName), 0);
  EXPECT_EQ(input.ProductName(), "Other In") << "device 0 once asked";
  EXPECT_EQ(input.DeviceCount(), 2);
  EXPECT_EQ(output.DeviceCount(), 2);
}

}  // namespace
}  // namespace dazur::midi
