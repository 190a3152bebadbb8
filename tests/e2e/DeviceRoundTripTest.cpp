// The editor's ports against dazur-device over a real MIDI system (a private JACK server).
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/IncomingMessages.h"
#include "app/InputSettings.h"
#include "app/SysexProtocol.h"
#include "device/SimulatedDevice.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "editor/SoundParameters.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "support/EventLoop.h"
#include "support/RecordingViews.h"

namespace dazur {
namespace {

// Each test gets its own dazur-device process and an editor-side output and input on a JACK
// backend; replies reach IncomingMessages, whose view calls land in the recording views.
class DeviceRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
    // The process id in the name keeps this device's ports apart from those of other test
    // processes on the same server.
    device = std::make_unique<test::DeviceProcess>("dazur-e2e-" + std::to_string(getpid()));
    ASSERT_TRUE(device->Ready());
    backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-editor");
    output = std::make_unique<midi::TMidiOutput>(backend);
    input = std::make_unique<midi::TMidiInput>(backend);
    ConfigureEditorInput(*input);
    input->OnMidiInput = [this] { incoming.MidiInputMidiInput(*input); };
    // Crossed: the editor's input listens on the device's output, and the editor's output sends to
    // the device's input.
    state.MidiInName = device->OutPort();
    state.MidiOutName = device->InPort();
    output->SetProductName(state.MidiOutName);
    ASSERT_TRUE(output->OpenPort());
    input->SetProductName(state.MidiInName);
    input->OpenPort();
    ASSERT_TRUE(input->IsOpen());
    input->StartPort();
  }

  // Sends a request and waits for the view call its reply causes.
  bool Fetch(SysexProtocol& link, std::uint8_t kind, const std::vector<std::uint8_t>& payload) {
    // Cleared first, so the wait below ends on a call caused by this reply and not on one left
    // over from an earlier request.
    views.calls.clear();
    state.ExpectedReply = kind;
    // As the perc set window does: only the set asked for is taken.
    if (kind == kReplyPercSet) state.RequestedPercSet = static_cast<std::uint8_t>(payload.at(0) - PercSetLetter(0));
    link.SendRequest(payload);
    return test::ProcessEventsUntil([&] { return !views.calls.empty(); });
  }

  TDeviceState state;
  test::RecordingViews views;
  IncomingMessages incoming{state, views};
  std::unique_ptr<test::DeviceProcess> device;
  std::shared_ptr<midi::RtMidiBackend> backend;
  std::unique_ptr<midi::TMidiOutput> output;
  std::unique_ptr<midi::TMidiInput> input;
  const device::SimulatedDevice factory;
};

TEST_F(DeviceRoundTrip, IdentityRequestBringsFlagsAndVersion) {
  SysexProtocol link(state, *output);
  link.RequestIdentity();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !views.calls.empty() && views.calls.back().starts_with("RomVers"); }));
  EXPECT_EQ(state.CapabilityFlags, "11");
  EXPECT_EQ(views.calls.back(), "RomVers: 1.25");
}

TEST_F(DeviceRoundTrip, EveryRequestKindFillsTheStateFromTheDevicesMemory) {
  SysexProtocol link(state, *output);
  ASSERT_TRUE(Fetch(link, kReplySystem, SystemRequestPayload()));
  for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(state.SystemBlock[k], factory.system[k]);
  ASSERT_TRUE(Fetch(link, kReplyEffects, EffectsRequestPayload()));
  // The editor's 14 effect bytes are the device's effects memory from offset 9 on: EffectBlock[0]
  // matches effects[9], and EffectBlock[13] matches effects[22].
  for (std::size_t k = 0; k < 14; ++k) EXPECT_EQ(state.EffectBlock[k], factory.effects[9 + k]);
  // A sound dump is stored only for the part on screen, so the current part is set to the part
  // requested.
  state.CurrentPart = kBass;
  ASSERT_TRUE(Fetch(link, kReplySound, SoundRequestPayload(kBass)));
  // The part record sits one ahead of the device's parameter numbers: parameter 0x02 lands at
  // index 3, 0x19 at 26 and 0x1B at 28.
  for (std::size_t p = 0x02; p <= 0x19; ++p) EXPECT_EQ(state.PartRecord(kBass)[p + 1], factory.parts[4][p]);
  EXPECT_EQ(state.PartRecord(kBass)[28], factory.parts[4][0x1B]);
  ASSERT_TRUE(Fetch(link, kReplyPercSet, PercSetRequestPayload(3)));
  for (std::size_t slot = 0; slot < 12; ++slot) {
    for (std::size_t p = 0; p < 6; ++p) {
      // Each parameter is kept as two nibbles, high at 2p and low at 2p+1; 6 and 0x0A give 6*16+10
      // = 0x6A.
      EXPECT_EQ(state.PercSetTable[slot][2 * p] * 16 + state.PercSetTable[slot][2 * p + 1], factory.percSets[3][slot][p]);
    }
  }
}

TEST_F(DeviceRoundTrip, EditsOfEveryShapeReachTheDevice) {
  SysexProtocol link(state, *output);
  link.SendEdit(std::vector<std::uint8_t>{0x00, 0x00, 0x08, 0x01});  // metronome on
  link.SendEdit(SoundEditPayload(kSnare, 0x0B, 0x21));               // Snare cutoff
  // 0x6A splits into 0x06 and 0x0A, the two table entries checked after the fetch.
  auto [high, low] = SplitNibbles(0x6A);
  link.SendEdit(std::vector<std::uint8_t>{PercSetLetter(7), 0x02, 0x01, high, low});  // level of slot 2
  state.CurrentPart = kBass;
  // The whole Bass record goes out from the state, so its other bytes, zero here, also overwrite
  // the device's Bass cutoff.
  state.PartRecord(kBass)[13] = 0x45;  // resonance
  link.SendSoundRecord(kBass);
  // Slot 9 from parameter 0 gets six nibble pairs of 0x02 and p; the check reads back only the low
  // nibbles.
  std::vector<std::uint8_t> slot = {PercSetLetter(7), 0x09, 0x00};
  for (std::uint8_t p = 0; p < 6; ++p) {
    slot.push_back(0x02);
    slot.push_back(p);
  }
  link.SendEdit(slot);

  ASSERT_TRUE(Fetch(link, kReplySystem, SystemRequestPayload()));
  EXPECT_EQ(state.SystemBlock[8], 1);
  state.CurrentPart = kSnare;
  ASSERT_TRUE(Fetch(link, kReplySound, SoundRequestPayload(kSnare)));
  EXPECT_EQ(state.PartRecord(kSnare)[12], 0x21);
  state.CurrentPart = kBass;
  ASSERT_TRUE(Fetch(link, kReplySound, SoundRequestPayload(kBass)));
  EXPECT_EQ(state.PartRecord(kBass)[13], 0x45);
  EXPECT_EQ(state.PartRecord(kBass)[12], 0) << "the block write sent the whole record";
  ASSERT_TRUE(Fetch(link, kReplyPercSet, PercSetRequestPayload(7)));
  EXPECT_EQ(state.PercSetTable[2][2], 0x06);
  EXPECT_EQ(state.PercSetTable[2][3], 0x0A);
  for (std::uint8_t p = 0; p < 6; ++p) EXPECT_EQ(state.PercSetTable[9][2 * p + 1], p);
}

TEST_F(DeviceRoundTrip, DumpsSentBackToBackBothArrive) {
  SysexProtocol link(state, *output);
  // Set once for both: the two requests go out without waiting, and each reply must still lead to
  // its own panel refresh.
  state.ExpectedReply = kReplySound;
  // Both of the part on screen: a dump of another part would not be stored.
  link.SendRequest(SoundRequestPayload(kKick));
  link.SendRequest(SoundRequestPayload(kKick));
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return views.calls.size() >= 2; }));
  EXPECT_EQ(views.calls, (std::vector<std::string>{"RefreshSoundPanel", "RefreshSoundPanel"}));
}

}  // namespace
}  // namespace dazur
