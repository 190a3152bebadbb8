/*
 * Checks how incoming SysEx is routed. The fixture sets the reply kind expected in a TDeviceState,
 * passes the bytes to IncomingMessages::Handle, then compares the state's blocks and the calls
 * logged by RecordingViews. A dump is taken only when its header, its length and, for sounds and
 * perc sets, its address fit the expected kind; anything else must leave every field and the view
 * log untouched. Identity replies set the capability flags and ROM version and are taken once per
 * question. HexText's formatting is checked last.
 */
#include "app/IncomingMessages.h"

#include <gtest/gtest.h>

#include "support/RecordingViews.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;

// A dump as the device sends it: header, address, data from byte 8, F7.
Bytes Dump(std::uint8_t section, std::uint8_t part, std::size_t dataBytes, std::uint8_t first = 0) {
  // Bytes 5 and 6 carry the section and part that the tests vary; the other header bytes are
  // fixed, and one stray case alters byte 4 to show that the handler checks it too.
  Bytes dump = {0xF0, 0x3F, 0x00, 0x25, 0x44, section, part, 0x00};
  // Data byte i is (first + i) masked to seven bits: with first = 0x0A and nine bytes the data
  // runs 0x0A to 0x12, and the mask keeps a 144-byte dump within MIDI data values.
  for (std::size_t i = 0; i < dataBytes; ++i) dump.push_back(static_cast<std::uint8_t>((first + i) & 0x7F));
  dump.push_back(0xF7);
  return dump;
}

// The tests expect this reply to give flags "11" and ROM version "1.25".
const Bytes kIdentity11 = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};

// Each test starts from a default state and an empty call log. `incoming` is bound to the two
// members declared before it, so it must stay declared after them.
class IncomingMessagesTest : public testing::Test {
 protected:
  TDeviceState state;
  test::RecordingViews views;
  IncomingMessages incoming{state, views};

  // Sets the expected kind as a sent request would, then drops Handle's result; only the identity
  // test looks at what Handle returns.
  void Receive(std::uint8_t expected, const Bytes& message) {
    state.ExpectedReply = expected;
    // As the request for it does: an identity reply is taken only in answer to one.
    state.IdentityAsked = expected == kReplyIdentity;
    incoming.Handle(message.data(), static_cast<std::uint16_t>(message.size()));
  }
};

TEST_F(IncomingMessagesTest, EachDumpOfTheRightLengthIsStoredAndShown) {
  // Nine data bytes, 0x0A to 0x12, land in SystemBlock in order, so index 8 holds the last one.
  Receive(kReplySystem, Dump(0x00, 0x00, 9, 0x0A));
  EXPECT_EQ(state.SystemBlock[0], 10) << "channel byte 0A is channel 11";
  EXPECT_EQ(state.SystemBlock[8], 0x12);

  // Of the data bytes 0 to 22 the block keeps 9 to 22, so index 0 holds 9 and index 13 holds 22.
  Receive(kReplyEffects, Dump(0x01, 0x00, 23));
  EXPECT_EQ(state.EffectBlock[0], 9) << "effects parameter 09 is the first one kept";
  EXPECT_EQ(state.EffectBlock[13], 22);

  // Section 0x55 below is 0x50 plus RequestedPercSet 5; CurNote picks the entry the view is told
  // to show.
  state.CurNote = 7;
  state.RequestedPercSet = 5;
  Receive(kReplyPercSet, Dump(0x55, 0x00, 144));
  EXPECT_EQ(state.PercSetTable[0][0], 0);
  // The 144 data bytes fill a 12 by 12 table row by row: entry [11][11] is data byte 11*12+11 =
  // 143.
  EXPECT_EQ(state.PercSetTable[11][11], 143 & 0x7F);

  // One view call per dump, in the order the dumps arrived.
  EXPECT_EQ(views.calls, (Calls{"ShowSystem", "ShowEffects", "ShowPercSetEntry 7"}));
}

TEST_F(IncomingMessagesTest, SoundDumpChangesOnlyTheCurrentPart) {
  // Part byte 0x03 in the dump below is taken while the hihat is current, and the same dump is
  // refused in the stray test, where the snare is current.
  state.CurrentPart = kHihat;
  state.PartRecord(kHihat)[27] = 0x33;       // not carried by a dump: must survive
  state.SoundWorkCopy.fill(0x55);            // left over from another part
  // A copy, so that the snare's record can be compared whole afterwards.
  const SoundPartRecord snare = state.PartRecord(kSnare);
  // Data byte n is parameter n and goes to record index n+1: the cutoff at parameter 0x0B lands in
  // hihat[12], and data byte 0x19 lands in hihat[26].
  Bytes dump = Dump(0x01, 0x03, 39);
  dump[8 + 0x0B] = 0x64;                     // cutoff
  dump[8 + 0x1B] = 0x11;                     // glide time
  dump[8 + 0x1D] = 0x22;                     // accent
  Receive(kReplySound, dump);
  const SoundPartRecord& hihat = state.PartRecord(kHihat);
  EXPECT_EQ(hihat[1], 1);
  EXPECT_EQ(hihat[2], 0) << "parameter 01 is not taken from dumps";
  EXPECT_EQ(hihat[3], 0x02);
  EXPECT_EQ(hihat[12], 0x64);
  EXPECT_EQ(hihat[26], 0x19);
  EXPECT_EQ(hihat[27], 0x33);
  EXPECT_EQ(hihat[28], 0x11);
  EXPECT_EQ(hihat[29], 0) << "parameter 1C is not taken from dumps";
  EXPECT_EQ(hihat[30], 0x22);
  // The work copy, filled with 0x55 before the dump, is replaced as a whole by the updated record.
  EXPECT_EQ(state.SoundWorkCopy, hihat);
  EXPECT_EQ(state.PartRecord(kSnare), snare);
  EXPECT_EQ(views.calls, Calls{"RefreshSoundPanel"});
}

TEST_F(IncomingMessagesTest, WrongLengthOrNothingExpectedChangesNothing) {
  // Each dump has one data byte too few or too many, or the wrong section, for its expected kind;
  // kReplyNone and kind 5 refuse even a well-formed sound dump.
  const struct {
    std::uint8_t expected;
    Bytes message;
  } cases[] = {
      {kReplySystem, Dump(0x01, 0x01, 39)},   // a sound dump while a system dump is expected
      {kReplySystem, Dump(0x00, 0x00, 8)},    // cut short
      {kReplyEffects, Dump(0x01, 0x00, 24)},
      {kReplySound, Dump(0x01, 0x01, 38)},
      {kReplyPercSet, Dump(0x50, 0x00, 143)},
      {kReplyNone, Dump(0x01, 0x01, 39)},
      {5, Dump(0x01, 0x01, 39)},              // no such kind
  };
  for (const auto& c : cases) {
    // A full copy before each case, so that every case is judged on its own.
    const TDeviceState before = state;
    Receive(c.expected, c.message);
    EXPECT_EQ(state.PartRecords, before.PartRecords);
    EXPECT_EQ(state.SystemBlock, before.SystemBlock);
    EXPECT_EQ(state.EffectBlock, before.EffectBlock);
    EXPECT_EQ(state.PercSetTable, before.PercSetTable);
  }
  // Not one view call across all the cases.
  EXPECT_TRUE(views.calls.empty());
}

TEST_F(IncomingMessagesTest, IdentityReplies) {
  const struct {
    const char* what;
    std::uint8_t part;
    Bytes reply;
    const char* flags;
    const char* version;
    Calls calls;
  } cases[] = {
      {"both flags", kKick, kIdentity11, "11", "1.25",
       {"SetLfoGroupEnabled true", "LoadWaveList 1", "ShowWaveList 1", "RomVers: 1.25"}},
      {"flag 1 off", kKick,
       {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7}, "01", "1.25",
       {"SetLfoGroupEnabled false", "LoadWaveList 1", "ShowWaveList 1", "RomVers: 1.25"}},
      {"another device number, on Bass: the wave field keeps the Bass list", kBass,
       {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x07, 0xF7}, "10", "2.07",
       {"SetLfoGroupEnabled true", "LoadWaveList 1", "RomVers: 2.07"}},
  };
  for (const auto& c : cases) {
    views.calls.clear();
    // Values that no case's reply carries, so a match can only come from the reply itself.
    state.CapabilityFlags = "11";
    state.RomVersion = "9.99";
    // The current part decides the wave list calls: on kKick the list is loaded and shown, on
    // kBass it is only loaded.
    state.CurrentPart = c.part;
    Receive(kReplyIdentity, c.reply);
    EXPECT_EQ(state.CapabilityFlags, c.flags) << c.what;
    EXPECT_EQ(state.RomVersion, c.version) << c.what;
    EXPECT_EQ(views.calls, c.calls) << c.what;
    EXPECT_EQ(state.ExpectedReply, kReplyIdentity) << "a reply does not change what is expected";
  }
  // A second reply to the one question changes nothing and is not taken.
  views.calls.clear();
  state.RomVersion = "9.99";
  // Handle is called directly, so IdentityAsked stays as handling the last reply left it; the
  // refusal shows that taking a reply clears it.
  EXPECT_FALSE(incoming.Handle(kIdentity11.data(), static_cast<std::uint16_t>(kIdentity11.size())));
  EXPECT_EQ(state.RomVersion, "9.99");
  EXPECT_TRUE(views.calls.empty());
}

// The expected kind stays set after its reply; what arrives later without the device's header
// for that kind (another client's SysEx, a dump of another part) must leave everything alone.
TEST_F(IncomingMessagesTest, StraySysexWithoutTheHeaderOfTheExpectedKindIsIgnored) {
  // Used after the loop: section 0x50 is the set asked for (RequestedPercSet 0), while its part
  // byte is 1.
  Bytes percSetPart1 = Dump(0x50, 0x01, 144);
  // A dump for the current snare, refused only because its leading F0 is replaced.
  Bytes noF0 = Dump(0x01, 0x02, 39);
  noF0[0] = 0x00;
  const struct {
    const char* what;
    std::uint8_t expected;
    Bytes message;
  } cases[] = {
      {"three bytes", kReplyIdentity, {0xF0, 0x00, 0xF7}},
      {"identity of another maker", kReplyIdentity,
       {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x41, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7}},
      {"3F 25 elsewhere in the first bytes", kReplyIdentity,
       {0xF0, 0x3F, 0x25, 0x06, 0x02, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7}},
      {"identity cut before the version", kReplyIdentity, {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0xF7}},
      {"empty", kReplyIdentity, {}},
      {"48 bytes of anything", kReplySound, [] { Bytes b(48, 0x11); b.front() = 0xF0; b.back() = 0xF7; return b; }()},
      {"sound dump of another part", kReplySound, Dump(0x01, 0x03, 39)},
      {"sound dump without F0", kReplySound, noF0},
      {"effects dump while a sound dump is expected", kReplySound, Dump(0x01, 0x00, 39)},
      {"sound dump as a system dump", kReplySystem, Dump(0x01, 0x02, 9)},
      {"data set command R", kReplySystem, [] { Bytes b = Dump(0x00, 0x00, 9); b[4] = 0x52; return b; }()},
      {"sound dump as an effects dump", kReplyEffects, Dump(0x01, 0x02, 23)},
      {"section past the last perc set", kReplyPercSet, Dump(0x64, 0x00, 144)},
      {"sound section as a perc set", kReplyPercSet, Dump(0x01, 0x00, 144)},
      {"a perc set other than the one asked for", kReplyPercSet, Dump(0x53, 0x00, 144)},
  };
  for (const auto& c : cases) {
    // Every case starts from the same part, flags, version and requested set, so a change left by
    // one case cannot hide in the next.
    views.calls.clear();
    state.CurrentPart = kSnare;
    state.CapabilityFlags = "11";
    state.RomVersion = "1.25";
    // With set 0 asked for, section 0x53 names another set.
    state.RequestedPercSet = 0;
    const TDeviceState before = state;
    Receive(c.expected, c.message);
    EXPECT_EQ(state.PartRecords, before.PartRecords) << c.what;
    EXPECT_EQ(state.SoundWorkCopy, before.SoundWorkCopy) << c.what;
    EXPECT_EQ(state.SystemBlock, before.SystemBlock) << c.what;
    EXPECT_EQ(state.EffectBlock, before.EffectBlock) << c.what;
    EXPECT_EQ(state.PercSetTable, before.PercSetTable) << c.what;
    EXPECT_EQ(state.CapabilityFlags, "11") << c.what;
    EXPECT_EQ(state.RomVersion, "1.25") << c.what;
    EXPECT_TRUE(views.calls.empty()) << c.what;
  }
  // A perc set dump is taken whatever its part byte says, as the device's dumps of any set are.
  Receive(kReplyPercSet, percSetPart1);
  EXPECT_EQ(state.PercSetTable[11][11], 143 & 0x7F);
}

// Two upper-case hex digits per byte, with no separator. Beyond 200 bytes the rest is dropped, so
// 300 bytes give the same 400 characters as 200, ending with bytes 198 and 199 as "C6C7".
TEST(HexText, IsUpperCaseAndCutAt200Bytes) {
  const std::uint8_t one[] = {0xAB};
  EXPECT_EQ(HexText(one, 0), "");
  EXPECT_EQ(HexText(one, 1), "AB");
  std::vector<std::uint8_t> bytes(300);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  const std::string at200 = HexText(bytes.data(), 200);
  EXPECT_EQ(at200.size(), 400u);
  EXPECT_EQ(at200.substr(0, 6), "000102");
  EXPECT_EQ(at200.substr(396), "C6C7");
  EXPECT_EQ(HexText(bytes.data(), 300), at200);
}

}  // namespace
}  // namespace dazur
