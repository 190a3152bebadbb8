// The output road over a real MIDI system: the RtMidi backend on a private JACK server.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "e2e/JackReceiver.h"
#include "midi/JackClient.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiOutput.h"
#include "support/EventLoop.h"

namespace dazur {
namespace {

// Sends the Bass record and then a note through TMidiOutput and checks that both arrive at a plain
// JACK receiver exactly as built below, in that order.
TEST(JackOutput, SoundRecordAndNoteArriveByteExact) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  test::JackReceiver receiver("dazur-e2e-out");
  ASSERT_TRUE(receiver.Ok()) << "cannot reach the JACK server";

  auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-tx");
  midi::TMidiOutput output(backend);
  output.SetProductName(receiver.PortName());
  ASSERT_TRUE(output.OpenPort());

  TDeviceState state;
  state.CurrentPart = kBass;
  // Cutoff at record index 12, which appears in the expected frame at data offset 11.
  state.PartRecord(kBass)[12] = 0x64;
  SysexProtocol protocol(state, output);
  protocol.SendSoundRecord(kBass);
  output.SendShortMessage(0x90, 72, 127);

  // The expected frame: eight header bytes, 30 data bytes and the closing F7.
  std::vector<std::uint8_t> record = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x05, 0x00};
  std::vector<std::uint8_t> data(30, 0);
  data[4] = 0x40;
  data[11] = 0x64;
  record.insert(record.end(), data.begin(), data.end());
  record.push_back(0xF7);

  // Take returns once two messages are there, or with fewer when its timeout runs out; the size
  // check catches the short case.
  const auto received = receiver.Take(2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], record);
  EXPECT_EQ(received[1], (std::vector<std::uint8_t>{0x90, 72, 127}));
  // Closing is checked only once no long message is left queued in the output.
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return output.PendingLongMessages() == 0; }));
  EXPECT_TRUE(output.ClosePort());
}

TEST(JackOutput, AFullRingReportsBusyInsteadOfWaiting) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  test::JackReceiver receiver("dazur-e2e-busy");
  ASSERT_TRUE(receiver.Ok());
  struct Deaf final : midi::JackLinkListener {
    void Receive(const std::uint8_t*, std::size_t) override {}
    void Lost() override {}
  } deaf;
  midi::JackClient client("dazur-e2e-busy-tx", 64);
  ASSERT_EQ(client.Connect(midi::JackClient::Direction::Out, receiver.PortName(), &deaf), midi::result::Ok);
  const auto port = &client;

  // Far more than a 64-byte ring holds before the server's next period.
  std::vector<std::vector<std::uint8_t>> accepted;
  int busy = 0;
  const auto start = std::chrono::steady_clock::now();
  // 100 messages of 10 bytes each, 1000 bytes in all, sent without any pause for the server's
  // cycle.
  for (std::uint8_t i = 0; i < 100; ++i) {
    const std::vector<std::uint8_t> message = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, i, 0xF7};
    // NotReady means the ring had no room: the message is counted and dropped, not retried.
    if (port->Send(message.data(), message.size()) == midi::result::NotReady) {
      ++busy;
    } else {
      accepted.push_back(message);
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << "a send must not wait";
  EXPECT_GT(busy, 0);
  ASSERT_FALSE(accepted.empty());
  // Only the accepted messages are expected, so a refused send must leave no piece of itself in
  // the ring.
  EXPECT_EQ(receiver.Take(accepted.size()), accepted) << "what was accepted arrives whole and in order";
}

// A user patches dazur's "out" to a monitor of their own. When the device goes away and comes
// back, the reconnect drops and makes the link to the device only: the monitor keeps hearing.
TEST(JackOutput, AReconnectLeavesTheUsersOwnConnectionsAlone) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  const std::string tag = std::to_string(getpid());
  auto device = std::make_unique<test::JackReceiver>("dazur-e2e-keepdev-" + tag);
  test::JackReceiver monitor("dazur-e2e-keepmon-" + tag);
  ASSERT_TRUE(device->Ok() && monitor.Ok());
  const std::string client = "dazur-e2e-keep-" + tag;
  auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, client);
  midi::TMidiOutput output(backend);
  output.SetProductName(device->PortName());
  ASSERT_TRUE(output.OpenPort());

  // A separate client plays the user's patchbay and makes the monitor connection outside the
  // backend.
  jack_client_t* patchbay = jack_client_open(("dazur-e2e-patch-" + tag).c_str(), JackNoStartServer, nullptr);
  ASSERT_NE(patchbay, nullptr);
  const std::string ours = client + ":out";
  ASSERT_EQ(jack_connect(patchbay, ours.c_str(), monitor.PortName().c_str()), 0);
  // Asks the server, through the patchbay client, whether the monitor's input is still connected
  // to dazur's out.
  auto monitorConnected = [&] {
    jack_port_t* port = jack_port_by_name(patchbay, monitor.PortName().c_str());
    return port != nullptr && jack_port_connected_to(port, ours.c_str()) != 0;
  };

  const std::string devicePort = device->PortName();
  // Destroying the receiver removes its port from the server, which the output then reports as
  // lost.
  device.reset();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return output.IsLost(); }));
  // Recreated under the same client name, so the port has the name the output still looks for, as
  // the next check makes sure.
  device = std::make_unique<test::JackReceiver>("dazur-e2e-keepdev-" + tag);
  ASSERT_TRUE(device->Ok());
  ASSERT_EQ(device->PortName(), devicePort);
  ASSERT_TRUE(output.Reconnect());
  EXPECT_TRUE(monitorConnected()) << "the user's own connection is still there";

  output.SendShortMessage(0x90, 60, 100);
  const std::vector<std::uint8_t> note = {0x90, 60, 100};
  EXPECT_EQ(device->Take(1), std::vector<std::vector<std::uint8_t>>{note}) << "the device is linked again";
  EXPECT_EQ(monitor.Take(1), std::vector<std::vector<std::uint8_t>>{note}) << "and the monitor still hears";
  output.ClosePort();
  EXPECT_TRUE(monitorConnected()) << "closing the port drops the device's link only";
  jack_client_close(patchbay);
}

// What is sent right after a connect waits until that connection is in the running graph, even
// when the port already has another one (a user's monitor): otherwise the monitor alone hears the
// first messages. Ten rounds, since a connect lands in the graph at a cycle of the server's.
TEST(JackOutput, MessagesWaitForTheirOwnConnectionBesideAnother) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  const std::string tag = std::to_string(getpid());
  test::JackReceiver monitor("dazur-e2e-waitmon-" + tag);
  ASSERT_TRUE(monitor.Ok());
  struct Deaf final : midi::JackLinkListener {
    void Receive(const std::uint8_t*, std::size_t) override {}
    void Lost() override {}
  } deaf;
  const std::string name = "dazur-e2e-wait-" + tag;
  midi::JackClient client(name);
  // Ensure brings up the client and its out port without any link, so the patchbay can connect
  // that out to the monitor first.
  ASSERT_TRUE(client.Ensure());
  jack_client_t* patchbay = jack_client_open(("dazur-e2e-waitpb-" + tag).c_str(), JackNoStartServer, nullptr);
  ASSERT_NE(patchbay, nullptr);
  ASSERT_EQ(jack_connect(patchbay, (client.Name() + ":out").c_str(), monitor.PortName().c_str()), 0);
  for (int round = 0; round < 10; ++round) {
    // A fresh receiver with its own name each round, so every Connect is a new connection made
    // beside the monitor's.
    test::JackReceiver device("dazur-e2e-waitdev-" + tag + "-" + std::to_string(round));
    ASSERT_TRUE(device.Ok());
    ASSERT_EQ(client.Connect(midi::JackClient::Direction::Out, device.PortName(), &deaf), midi::result::Ok);
    const std::vector<std::uint8_t> note = {0x90, static_cast<std::uint8_t>(round), 100};
    // Sent right after Connect: the note must still reach this round's device, not the monitor
    // alone.
    ASSERT_EQ(client.Send(note.data(), note.size()), midi::result::Ok);
    EXPECT_EQ(device.Take(1), std::vector<std::vector<std::uint8_t>>{note}) << "round " << round;
    // Dropped before this round's receiver goes out of scope at the end of the loop body.
    client.Disconnect(midi::JackClient::Direction::Out);
  }
  jack_client_close(patchbay);
}

}  // namespace
}  // namespace dazur
