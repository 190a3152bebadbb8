/*
 * Tests TMidiOutput over VirtualMidiBackend, and over a gmock backend for the packing of short
 * messages. Devices are chosen by id or by product name, with -1 meaning the default output.
 * Further tests cover the exact error texts, failed opens that report only through the result, a
 * close refused while long messages are in flight, and the release of long-message buffers after
 * completion. The virtual backend records each send, so tests compare the device, the bytes and
 * whether a send was long.
 */
#include "midi/TMidiOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "midi/TMyMidiHdr.h"
#include "midi/VirtualMidiBackend.h"
#include "support/ErrorOf.h"
#include "support/EventLoop.h"

namespace dazur::midi {
namespace {

using Op = VirtualMidiBackend::Op;
using testing::_;
using testing::Return;

class TMidiOutputTest : public testing::Test {
 protected:
  std::shared_ptr<VirtualMidiBackend> backend =
      std::make_shared<VirtualMidiBackend>(std::vector<std::string>{"Synth A", "Synth B", "Synth A"});
  TMidiOutput port{backend};

  std::string ErrorOf(const std::function<void()>& action) { return test::ErrorOf<EmidioutputError>(action); }
};

TEST_F(TMidiOutputTest, RaisesItsFixedTexts) {
  // 3 equals the device count, one past the last valid id.
  EXPECT_EQ(ErrorOf([&] { port.SetDeviceID(3); }), "Invalid device ID");
  EXPECT_EQ(ErrorOf([&] { port.SetProductName("synth a"); }), "MIDI output Device synth a not installed");
  // SendEvent raises its own not-open text, unlike SendLongMessage and SendShortMessage in a later
  // test.
  EXPECT_EQ(ErrorOf([&] { port.SendEvent(TMyMidiEvent{}); }), "MIDI Output device not open");
  port.SetDeviceID(1);
  ASSERT_TRUE(port.OpenPort());
  EXPECT_EQ(ErrorOf([&] { port.SetDeviceID(0); }), "Change to DeviceID while device was open");
  EXPECT_EQ(ErrorOf([&] { port.SetProductName("Synth A"); }), "Change to ProductName while device was open");
  EXPECT_EQ(port.DeviceID(), 1);
  EXPECT_EQ(port.ProductName(), "Synth B");
}

TEST_F(TMidiOutputTest, DeviceIdAcceptsTheDefaultOutputAndRejectsTheCount) {
  // -1 selects the default output, whose name comes from the backend.
  port.SetDeviceID(-1);
  EXPECT_EQ(port.ProductName(), "Virtual Default Output");
  EXPECT_TRUE(port.OpenPort());
  ASSERT_TRUE(port.ClosePort());

  // DeviceCount is one past the last id and is refused by the range test.
  EXPECT_EQ(ErrorOf([&] { port.SetDeviceID(static_cast<int>(port.DeviceCount())); }), "Invalid device ID");
  // Another negative id passes the range test and fails at the query: the id is kept, the name not.
  EXPECT_EQ(ErrorOf([&] { port.SetDeviceID(-2); }), "Das MIDI-Gerät ist nicht vorhanden.");
  EXPECT_EQ(port.DeviceID(), -2);
  EXPECT_EQ(port.ProductName(), "Virtual Default Output");
}

TEST_F(TMidiOutputTest, NameSearchTakesTheFirstExactMatchStartingWithTheDefault) {
  // The search is exact and case-sensitive and returns the first match from the default upward:
  // "Synth A" gives 0, not 2, and the prefix "Synth" finds nothing.
  port.SetProductName("Synth A");
  EXPECT_EQ(port.DeviceID(), 0);  // not the later device of the same name
  port.SetProductName("Virtual Default Output");
  EXPECT_EQ(port.DeviceID(), -1);
  EXPECT_EQ(ErrorOf([&] { port.SetProductName("Synth"); }), "MIDI output Device Synth not installed");
  // When a name query fails, the search raises the platform text for that result instead of the
  // not-installed text.
  backend->FailOperation(Op::OutputName, result::NoDriver);
  EXPECT_EQ(ErrorOf([&] { port.SetProductName("Synth B"); }), "Kein MIDI-System erreichbar.");
}

TEST_F(TMidiOutputTest, FailedOpenReportsOnlyByResultAndLaterSendsRaiseInvalidHandle) {
  // OpenPort reports failure only by returning false and never raises; Error keeps the result.
  backend->FailOperation(Op::OpenOutput, result::Allocated);
  bool opened = true;
  EXPECT_NO_THROW(opened = port.OpenPort());
  EXPECT_FALSE(opened);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Error(), result::Allocated);
  const std::uint8_t message[] = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
  // Any header created for a refused long message must be freed again.
  const long live = TMyMidiHdr::LiveCount();
  EXPECT_EQ(ErrorOf([&] { port.SendLongMessage(message, sizeof message); }),
            "Der MIDI-Port ist nicht geöffnet.");
  EXPECT_EQ(ErrorOf([&] { port.SendShortMessage(0x90, 60, 100); }), "Der MIDI-Port ist nicht geöffnet.");
  EXPECT_EQ(TMyMidiHdr::LiveCount(), live) << "a refused buffer must not leak";
}

TEST_F(TMidiOutputTest, CloseOfAClosedPortReturnsFalseAndCallsNothing) {
  EXPECT_FALSE(port.ClosePort());
  EXPECT_EQ(backend->Calls(Op::CloseOutput), 0);
}

TEST_F(TMidiOutputTest, CloseFailsWhileLongMessagesAreInFlightAndThePortStaysOpen) {
  port.SetDeviceID(0);
  ASSERT_TRUE(port.OpenPort());
  // Held completions keep the long message pending, so the port still has a buffer in flight.
  backend->HoldCompletions(true);
  const std::uint8_t message[] = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, 0x00, 0xF7};
  port.SendLongMessage(message, sizeof message);
  // ClosePort raises the StillPlaying text and leaves the port open.
  EXPECT_EQ(ErrorOf([&] { port.ClosePort(); }), "Der MIDI-Port sendet noch und kann nicht geschlossen werden.");
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Error(), result::StillPlaying);

  backend->HoldCompletions(false);
  // Completions arrive through the event loop; once none are pending, the close succeeds and the
  // backend has no open outputs.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return port.PendingLongMessages() == 0; }));
  EXPECT_TRUE(port.ClosePort());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(backend->OpenOutputs(), 0u);
}

TEST_F(TMidiOutputTest, EveryLongMessageBufferIsReleasedOnTheGuiThreadAfterCompletion) {
  backend->SetRecording(false);
  const long live = TMyMidiHdr::LiveCount();
  {
    TMidiOutput output(backend);
    output.SetDeviceID(0);
    ASSERT_TRUE(output.OpenPort());
    int raised = 0;
    output.Onmidioutput = [&] { ++raised; };
    std::uint8_t message[] = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x05, 0x0B, 0x00, 0xF7};
    std::vector<std::uint8_t> block(300, 0x01);  // larger than a pooled buffer
    block.front() = 0xF0;
    block.back() = 0xF7;
    // 10,000 small messages plus one 300-byte block at i = 0, 100, …, 9900 make 10,100 sends, and
    // each completion raises Onmidioutput once.
    for (int i = 0; i < 10000; ++i) {
      message[8] = static_cast<std::uint8_t>(i & 0x7F);
      output.SendLongMessage(message, sizeof message);
      if (i % 100 == 0) output.SendLongMessage(block.data(), static_cast<std::uint16_t>(block.size()));
    }
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return raised == 10100; }));
    EXPECT_EQ(output.PendingLongMessages(), 0);
    // Only the bounded pool of reusable buffers stays; nothing else is alive.
    EXPECT_LE(output.PooledBuffers(), 512u);
    // Every live header is a pooled one, and once the output is destroyed the count is back where
    // it started.
    EXPECT_EQ(TMyMidiHdr::LiveCount(), live + static_cast<long>(output.PooledBuffers()));
  }
  EXPECT_EQ(TMyMidiHdr::LiveCount(), live);
}

TEST_F(TMidiOutputTest, LongMessageIsCopiedSoTheCallerMayReuseItsBytes) {
  port.SetDeviceID(0);
  ASSERT_TRUE(port.OpenPort());
  std::uint8_t message[] = {0xF0, 0x01, 0xF7};
  port.SendLongMessage(message, sizeof message);
  // Changing the caller's array after the first send does not change what was sent, because the
  // port copies the bytes.
  message[1] = 0x02;
  port.SendLongMessage(message, sizeof message);
  const auto sent = backend->Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x01, 0xF7}));
  EXPECT_EQ(sent[1].bytes, (std::vector<std::uint8_t>{0xF0, 0x02, 0xF7}));
  EXPECT_TRUE(sent[0].isLong);
}

TEST_F(TMidiOutputTest, SendEventRoutesSysexAndShortMessages) {
  // Id 2 is the second "Synth A", and the backend records sends under that id.
  port.SetDeviceID(2);
  ASSERT_TRUE(port.OpenPort());
  TMyMidiEvent sysex;
  sysex.StatusByte = 0xF0;
  sysex.SysexSize = 3;
  sysex.SysexData.reset(new std::uint8_t[3]{0xF0, 0x11, 0xF7});
  TMyMidiEvent note;
  note.StatusByte = 0x94;
  note.DataByte1 = 48;
  note.DataByte2 = 0x7F;
  // Status 0xF0 routes the SysexData bytes to a long send; any other status sends its status and
  // both data bytes as a short message.
  port.SendEvent(sysex);
  port.SendEvent(note);
  const auto sent = backend->Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].device, 2);
  EXPECT_TRUE(sent[0].isLong);
  EXPECT_EQ(sent[0].bytes, (std::vector<std::uint8_t>{0xF0, 0x11, 0xF7}));
  EXPECT_FALSE(sent[1].isLong);
  EXPECT_EQ(sent[1].bytes, (std::vector<std::uint8_t>{0x94, 48, 0x7F}));
}

TEST_F(TMidiOutputTest, PlatformFailureWithoutTextUsesTheFallback) {
  port.SetDeviceID(0);
  ASSERT_TRUE(port.OpenPort());
  // Result 999 has no text of its own, so the raised message is the fallback text.
  backend->FailOperation(Op::SendLong, 999);
  const std::uint8_t message[] = {0xF0, 0xF7};
  EXPECT_EQ(ErrorOf([&] { port.SendLongMessage(message, 2); }), "Specified error number is out of range");
  EXPECT_EQ(port.Error(), 999);
  backend->FailOperation(Op::SendLong, result::Ok);
  // Error is overwritten by each call.
  port.SendLongMessage(message, 2);
  EXPECT_EQ(port.Error(), result::Ok) << "Error tells of the last call, not an older failure";
}

// A gmock backend that lets a test expect the exact word passed to SendShort.
class MockOutBackend : public MidiOutBackend {
 public:
  MOCK_METHOD(unsigned, OutputCount, (), (override));
  MOCK_METHOD(MidiResult, OutputName, (int, std::string&), (override));
  MOCK_METHOD(MidiResult, OpenOutput, (int, std::shared_ptr<LongMessageSink>, PortHandle&), (override));
  MOCK_METHOD(MidiResult, CloseOutput, (PortHandle), (override));
  MOCK_METHOD(MidiResult, SendShort, (PortHandle, std::uint32_t), (override));
  MOCK_METHOD(MidiResult, SendLong, (PortHandle, TMyMidiHdr*), (override));
  MOCK_METHOD(std::string, ErrorText, (MidiResult), (override));
};

TEST(TMidiOutputPacking, ShortMessageIsOneWordWithStatusInTheLowestByte) {
  auto backend = std::make_shared<testing::NiceMock<MockOutBackend>>();
  ON_CALL(*backend, OutputCount()).WillByDefault(Return(0));
  // Status 0x90 sits in the lowest byte, note 72 = 0x48 above it and velocity 127 = 0x7F above
  // that, which gives 0x007F4890. NiceMock keeps other calls quiet.
  EXPECT_CALL(*backend, SendShort(_, 0x007F4890u)).WillOnce(Return(result::Ok));
  TMidiOutput port(backend);
  port.SendShortMessage(0x90, 72, 127);
}

}  // namespace
}  // namespace dazur::midi
