/*
 * Tests SysexProtocol, which frames payloads into system-exclusive messages and sends them through
 * a TMidiOutput onto a VirtualMidiBackend, whose sent messages the fixture reads back. The
 * protocol shares TDeviceState with the test: the port names decide whether requests go out,
 * CurrentPart addresses sound records, and ExpectedReply records which answer a request awaits.
 * Cases compare whole byte vectors, so any change in header, command byte or length shows up. The
 * free encoders PercSetLetter, SplitNibbles and BuildDeviceMessage are also checked on their own.
 */
#include "app/SysexProtocol.h"

#include <gtest/gtest.h>

#include <functional>

#include "editor/SoundParameters.h"
#include "midi/TMidiOutput.h"
#include "midi/VirtualMidiBackend.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;

class SysexProtocolTest : public testing::Test {
 protected:
  // Names both ports and opens the output on "Device", the one output the backend lists, so that
  // by default both requests and edits can go out.
  void SetUp() override {
    state.MidiInName = "Device In";
    state.MidiOutName = "Device";
    output.SetProductName("Device");
    ASSERT_TRUE(output.OpenPort());
  }
  // Reduces the backend's records to their bytes, so cases can compare against plain byte vectors.
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> messages;
    for (const auto& message : backend->Sent()) messages.push_back(message.bytes);
    return messages;
  }

  std::shared_ptr<midi::VirtualMidiBackend> backend =
      std::make_shared<midi::VirtualMidiBackend>(std::vector<std::string>{"Device"});
  midi::TMidiOutput output{backend};
  TDeviceState state;
  // Members are built in declaration order, so backend, output and state exist before protocol is
  // built from state and output.
  SysexProtocol protocol{state, output};
};

struct MessageCase {
  const char* what;
  std::function<void(SysexProtocol&, TDeviceState&)> action;
  Bytes expected;
};

// As the table shows, edits carry command byte 0x44 and requests 0x52, after the same three header
// bytes behind F0, with F7 at the end.
TEST_F(SysexProtocolTest, BuildsEveryMessageByteExact) {
  const MessageCase cases[] = {
      {"Kick level 0", [](auto& p, auto&) { p.SendEdit(SoundEditPayload(1, 0x03, 0)); },
       {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, 0x00, 0xF7}},
      {"Snare level 100", [](auto& p, auto&) { p.SendEdit(SoundEditPayload(2, 0x03, 100)); },
       {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x02, 0x03, 0x64, 0xF7}},
      {"Bass cutoff 100", [](auto& p, auto&) { p.SendEdit(SoundEditPayload(5, 0x0B, 100)); },
       {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x05, 0x0B, 0x64, 0xF7}},
      {"system parameter 02 on", [](auto& p, auto&) { p.SendEdit(Bytes{0x00, 0x00, 0x02, 0x01}); },
       {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x00, 0x00, 0x02, 0x01, 0xF7}},
      {"perc set 3 slot 11 tune 0x7F",
       [](auto& p, auto&) {
         // 0x7F splits into high nibble 0x07 and low nibble 0x0F, sent after PercSetLetter(3),
         // which is 0x53.
         auto [high, low] = SplitNibbles(0x7F);
         p.SendEdit(Bytes{PercSetLetter(3), 0x0B, 0x05, high, low});
       },
       {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x53, 0x0B, 0x05, 0x07, 0x0F, 0xF7}},
      {"identity request", [](auto& p, auto&) { p.RequestIdentity(); }, {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7}},
      {"system request", [](auto& p, auto&) { p.SendRequest(SystemRequestPayload()); },
       {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0xF7}},
      {"effects request", [](auto& p, auto&) { p.SendRequest(EffectsRequestPayload()); },
       {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x00, 0x00, 0x00, 0x00, 0x17, 0xF7}},
      {"Hihat sound request", [](auto& p, auto&) { p.SendRequest(SoundRequestPayload(3)); },
       {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x03, 0x00, 0x00, 0x00, 0x27, 0xF7}},
      {"perc set 19 request", [](auto& p, auto&) { p.SendRequest(PercSetRequestPayload(19)); },
       {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x63, 0x00, 0x00, 0x00, 0x00, 0x48, 0xF7}},
  };
  for (const MessageCase& c : cases) {
    backend->ClearSent();
    c.action(protocol, state);
    EXPECT_EQ(Sent(), std::vector<Bytes>{c.expected}) << c.what;
  }
}

TEST_F(SysexProtocolTest, SoundRecordOfAFreshRecordIs39BytesAddressedToTheCurrentPart) {
  state.CurrentPart = 2;
  // Byte 0 of the record is replaced in the message by CurrentPart, here 2.
  state.PartRecord(5)[0] = 5;     // the part number of a saved sound is never sent
  state.PartRecord(5)[30] = 0x11;  // accent
  protocol.SendSoundRecord(5);
  // Eight leading bytes, 30 data bytes and F7 make 39. Record byte 30 lands at data index 29, so
  // the record is sent from its byte 1 on.
  Bytes expected = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x02, 0x00};
  Bytes data(30, 0x00);
  data[4] = 0x40;  // parameter 04, pan at centre
  data[29] = 0x11;
  expected.insert(expected.end(), data.begin(), data.end());
  expected.push_back(0xF7);
  ASSERT_EQ(expected.size(), 39u);
  EXPECT_EQ(Sent(), std::vector<Bytes>{expected});
}

TEST_F(SysexProtocolTest, RequestsWaitForBothPortsButEditsAlwaysGo) {
  // Each pairing lacks at least one port name.
  const std::pair<const char*, const char*> names[] = {{"None", "Device"}, {"Device In", "None"}, {"None", "None"}};
  for (const auto& [in, out] : names) {
    state.MidiInName = in;
    state.MidiOutName = out;
    state.ExpectedReply = kReplySound;
    backend->ClearSent();
    protocol.RequestIdentity();
    protocol.SendRequest(SystemRequestPayload());
    // Both requests are dropped without a word when a port name is "None".
    EXPECT_TRUE(Sent().empty()) << in << " / " << out;
    EXPECT_EQ(state.ExpectedReply, kReplySound) << "an unsent identity request must not change the expected reply";
    protocol.SendEdit(SoundEditPayload(1, 0x03, 5));
    // The edit still goes out as the single message sent.
    EXPECT_EQ(Sent().size(), 1u) << in << " / " << out;
  }
}

TEST_F(SysexProtocolTest, IdentityRequestExpectsTheIdentityReply) {
  protocol.RequestIdentity();
  EXPECT_EQ(state.ExpectedReply, kReplyIdentity);
}

// With no output chosen the edit says so; with one chosen that did not open, the port says it.
TEST_F(SysexProtocolTest, EditOnAClosedPortRaisesThePortsError) {
  // With the port closed, the text of the raised error depends on MidiOutName: "None" gives the
  // protocol's own text, while a chosen name gives the port's text.
  ASSERT_TRUE(output.ClosePort());
  const std::pair<const char*, const char*> cases[] = {
      {"None", "Kein MIDI-Ausgang gewählt"},
      {"Device", "Der MIDI-Port ist nicht geöffnet."},
  };
  for (const auto& [name, text] : cases) {
    state.MidiOutName = name;
    // The inner catch checks the text and rethrows, so EXPECT_THROW still sees the type.
    EXPECT_THROW(
        {
          try {
            protocol.SendEdit(SoundEditPayload(1, 0x03, 5));
          } catch (const midi::EmidioutputError& error) {
            EXPECT_STREQ(error.what(), text);
            throw;
          }
        },
        midi::EmidioutputError)
        << name;
  }
}

TEST(SysexEncoders, PercSetLetterAndSplitNibbles) {
  EXPECT_EQ(PercSetLetter(0), 0x50);
  EXPECT_EQ(PercSetLetter(19), 0x63);
  // Indexes past 19 give 0xFF and do not continue the sequence.
  EXPECT_EQ(PercSetLetter(20), 0xFF);
  EXPECT_EQ(PercSetLetter(255), 0xFF);
  EXPECT_EQ(SplitNibbles(0x7F), (std::pair<std::uint8_t, std::uint8_t>{0x07, 0x0F}));
  EXPECT_EQ(SplitNibbles(0x00), (std::pair<std::uint8_t, std::uint8_t>{0x00, 0x00}));
  EXPECT_EQ(SplitNibbles(0xFF), (std::pair<std::uint8_t, std::uint8_t>{0x0F, 0x0F}));
}

TEST(SysexEncoders, LongPayloadsAreFramedToo) {
  const Bytes payload(100, 0x01);
  const Bytes message = BuildDeviceMessage(0x44, payload);
  // The 100 payload bytes plus six framing bytes give 106: five leading bytes up to the command at
  // index 4, and F7 at the end.
  ASSERT_EQ(message.size(), 106u);
  EXPECT_EQ(message.front(), 0xF0);
  EXPECT_EQ(message[4], 0x44);
  EXPECT_EQ(message.back(), 0xF7);
}

}  // namespace
}  // namespace dazur
