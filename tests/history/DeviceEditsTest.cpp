// The one edit path and its history over a recording port: what each kind of entry sends when it
// is undone and redone, gestures as one entry, failures that record nothing, another part's undo.
#include "history/DeviceEdits.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/SysexProtocol.h"
#include "midi/TMidiOutput.h"
#include "midi/VirtualMidiBackend.h"
#include "support/EventLoop.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Logs each view notification in order as text, so a test can check which view was told and how
// often.
class RecordingEditViews : public EditViews {
 public:
  std::vector<std::string> calls;
  void SoundChanged(int part) override { calls.push_back("Sound " + std::to_string(part)); }
  void EffectsChanged() override { calls.push_back("Effects"); }
  void SystemChanged() override { calls.push_back("System"); }
  void PercSetChanged() override { calls.push_back("PercSet"); }
};

// Builds a data-set message from a payload, the form of every single-value message expected below.
Bytes Message(const Bytes& payload) { return BuildDeviceMessage(sysex::kDataSet, payload); }

class DeviceEditsTest : public testing::Test {
 protected:
  // The backend offers one port named "Device", so opening by this product name opens it. Now is
  // replaced by the fixture clock, so gesture timing advances only through Later.
  void SetUp() override {
    output.SetProductName("Device");
    ASSERT_TRUE(output.OpenPort());
    edits.SetViews(&views);
    edits.Now = [this] { return now; };
  }
  // Clears the backend's record first, so the result holds only what the action sent.
  std::vector<Bytes> SentSince(const std::function<void()>& action) {
    backend->ClearSent();
    action();
    std::vector<Bytes> messages;
    for (const auto& m : backend->Sent()) messages.push_back(m.bytes);
    return messages;
  }
  void Later(std::chrono::milliseconds step) { now += step; }

  // Members are built in declaration order. The output needs the backend, the protocol needs the
  // state and the output, and the edits need the state and the protocol, so this order must stay.
  std::shared_ptr<midi::VirtualMidiBackend> backend =
      std::make_shared<midi::VirtualMidiBackend>(std::vector<std::string>{"Device"});
  midi::TMidiOutput output{backend};
  TDeviceState state;
  SysexProtocol protocol{state, output};
  DeviceEdits edits{state, protocol};
  RecordingEditViews views;
  DeviceEdits::Clock::time_point now{};
};

// Byte 12 is the byte that SetSoundParameter writes for parameter 0x0B in these tests, so the
// helper yields records that differ only there.
SoundPartRecord RecordWith(std::uint8_t cutoff) {
  SoundPartRecord r = InitialSoundPartRecord();
  r[12] = cutoff;
  return r;
}

// The expected whole-part message: 0x01, the part, a zero byte, then the record's bytes from index
// 1 on.
Bytes Block(std::uint8_t part, const SoundPartRecord& r) {
  Bytes payload(33);
  payload[0] = 0x01;
  payload[1] = part;
  std::copy(r.begin() + 1, r.end(), payload.begin() + 3);
  return Message(payload);
}

// The level is stored as two 4-bit halves in entry bytes 2 and 3, so 200 becomes 12 and 8.
PercSet SetWithLevel(int level) {
  PercSet set{};
  for (auto& entry : set) {
    entry[2] = static_cast<std::uint8_t>(level / 16);
    entry[3] = static_cast<std::uint8_t>(level % 16);
  }
  return set;
}

// A whole set is expected as twelve entry messages, one for each slot 0 .. 11, in slot order.
std::vector<Bytes> SetEntries(std::uint8_t set, const PercSet& table) {
  std::vector<Bytes> messages;
  for (std::uint8_t slot = 0; slot < 12; ++slot) {
    const auto payload = PercSetEntryPayload(set, slot, table[slot]);
    messages.push_back(Message(Bytes(payload.begin(), payload.end())));
  }
  return messages;
}

struct EntryCase {
  const char* what;
  std::function<void(DeviceEdits&, TDeviceState&)> edit;
  std::vector<Bytes> undoSends;
  std::vector<Bytes> redoSends;
  std::function<bool(const TDeviceState&)> undone;  // the state after undo
  const char* view;
  const char* name;
};

TEST_F(DeviceEditsTest, EachKindOfEntryUndoesAndRedoesWithTheMessagesThatRestoreTheDevice) {
  const EntryCase cases[] = {
      {"sound parameter", [](DeviceEdits& e, TDeviceState&) { e.SetSoundParameter(kBass, 0x0B, 12, 100); },
       {Message({0x01, 5, 0x0B, 0})}, {Message({0x01, 5, 0x0B, 100})},
       [](const TDeviceState& s) { return s.PartRecord(kBass)[12] == 0; }, "Sound 5", "Bass Cutoff 0 \u2192 100"},
      {"effect parameter", [](DeviceEdits& e, TDeviceState&) { e.SetEffectParameter(0x0A, 1, 77); },
       {Message({0x01, 0x00, 0x0A, 0})}, {Message({0x01, 0x00, 0x0A, 77})},
       [](const TDeviceState& s) { return s.EffectBlock[1] == 0; }, "Effects", "FX1 Level 0 \u2192 77"},
      {"system switch", [](DeviceEdits& e, TDeviceState&) { e.SetSystemParameter(0x08, 1); },
       {Message({0x00, 0x00, 0x08, 0})}, {Message({0x00, 0x00, 0x08, 1})},
       [](const TDeviceState& s) { return s.SystemBlock[8] == 0; }, "System", "Metronom Off \u2192 On"},
      {"perc set parameter", [](DeviceEdits& e, TDeviceState&) { e.SetPercSetParameter(3, 2, 1, 200); },
       {Message({0x53, 2, 1, 0, 0})}, {Message({0x53, 2, 1, 12, 8})},
       [](const TDeviceState& s) { return s.PercSetTable[2][2] == 0 && s.PercSetTable[2][3] == 0; }, "PercSet",
       "PercSet 3 D Level 0 \u2192 200"},
      {"sound file load", [](DeviceEdits& e, TDeviceState&) { e.SetSoundRecord(kKick, RecordWith(90), EditCause::FileLoad); },
       {Block(1, RecordWith(0))}, {Block(1, RecordWith(90))},
       [](const TDeviceState& s) { return s.PartRecord(kKick) == RecordWith(0); }, "Sound 1", "Kick: Datei geladen"},
      {"perc set file load", [](DeviceEdits& e, TDeviceState&) { e.SetPercSet(4, SetWithLevel(99), EditCause::FileLoad); },
       SetEntries(4, SetWithLevel(0)), SetEntries(4, SetWithLevel(99)),
       [](const TDeviceState& s) { return s.PercSetTable == SetWithLevel(0); }, "PercSet", "PercSet 4: Datei geladen"},
      {"sound dump after GET TEMP",
       [](DeviceEdits& e, TDeviceState& s) {
         // Fetched data writes the state directly and sends nothing. SoundReplaced then records an
         // entry from the record as it stood before.
         const SoundPartRecord before = s.PartRecord(kSnare);
         s.PartRecord(kSnare) = RecordWith(55);
         e.SoundReplaced(kSnare, before);
       },
       {Block(2, RecordWith(0))}, {Block(2, RecordWith(55))},
       [](const TDeviceState& s) { return s.PartRecord(kSnare) == RecordWith(0); }, "Sound 2", "Snare: vom Gerät geholt"},
  };
  for (const EntryCase& c : cases) {
    // Every case starts from initial records, so the undo of each case restores its zero value.
    // The DeviceEdits is also fresh, so each history holds only that case's edit.
    state = TDeviceState{};
    state.PartRecords.fill(InitialSoundPartRecord());
    DeviceEdits fresh{state, protocol};
    fresh.SetViews(&views);
    const std::vector<Bytes> editSent = SentSince([&] { c.edit(fresh, state); });
    const TDeviceState edited = state;
    ASSERT_EQ(fresh.history().Size(), 1u) << c.what;
    EXPECT_EQ(EntryName(fresh.history().At(0)), c.name) << c.what;
    // Clearing the log leaves only the notification from the undo.
    views.calls.clear();
    EXPECT_EQ(SentSince([&] { EXPECT_TRUE(fresh.Undo()); }), c.undoSends) << c.what;
    EXPECT_TRUE(c.undone(state)) << c.what;
    EXPECT_EQ(views.calls, std::vector<std::string>{c.view}) << c.what;
    EXPECT_FALSE(fresh.Undo()) << c.what << ": nothing more to undo";
    EXPECT_EQ(SentSince([&] { EXPECT_TRUE(fresh.Redo()); }), c.redoSends) << c.what;
    EXPECT_EQ(state.PartRecords, edited.PartRecords) << c.what;
    EXPECT_EQ(state.PercSetTable, edited.PercSetTable) << c.what;
    EXPECT_EQ(state.EffectBlock, edited.EffectBlock) << c.what;
    EXPECT_EQ(state.SystemBlock, edited.SystemBlock) << c.what;
    // The comparison runs only for one-message cases that actually sent something when edited. The
    // fetched sound sends nothing on the edit, and the perc set load sends twelve messages.
    if (c.undoSends.size() == 1 && c.redoSends.size() == 1 && !editSent.empty()) {
      EXPECT_EQ(editSent, c.redoSends) << c.what << ": redo sends what the edit sent";
    }
  }
}

// Sixty steps 30 ms apart stay within one gesture, so they give one entry. Its before value is the
// 0 that stood before the first step.
TEST_F(DeviceEditsTest, AGestureIsOneEntryAndItsUndoSendsTheValueBeforeIt) {
  // A drag of 60 steps, a step every 30 ms.
  for (int v = 41; v <= 100; ++v) {
    edits.SetSoundParameter(kKick, 0x0B, 12, static_cast<std::uint8_t>(v));
    Later(30ms);
  }
  ASSERT_EQ(edits.history().Size(), 1u);
  // The same slider again, 2 s later: a gesture of its own.
  Later(2s);
  edits.SetSoundParameter(kKick, 0x0B, 12, 110);
  ASSERT_EQ(edits.history().Size(), 2u);
  EXPECT_EQ(SentSince([&] { edits.Undo(); }), std::vector<Bytes>{Message({0x01, 1, 0x0B, 100})});
  // Undoing the drag of 41 .. 100 from its first value 0... the value before it.
  EXPECT_EQ(SentSince([&] { edits.Undo(); }), std::vector<Bytes>{Message({0x01, 1, 0x0B, 0})});

  // Held with the mouse, slow steps are still one gesture; another control starts a new entry.
  bool held = true;
  // While the gesture counts as held, steps 1.5 s apart still join one entry. The two undos above
  // had moved the index to 0, so the new entries replace both old ones.
  edits.GestureHeld = [&] { return held; };
  for (int v = 1; v <= 3; ++v) {
    Later(1500ms);
    edits.SetSoundParameter(kKick, 0x03, 4, static_cast<std::uint8_t>(v));
  }
  edits.SetSoundParameter(kKick, 0x0C, 13, 5);
  EXPECT_EQ(edits.history().Size(), 2u) << "the redo tail went with the new edits";
  EXPECT_EQ(EntryName(edits.history().At(0)), "Kick Level 0 \u2192 3");
  // A gesture that ends where it began leaves nothing to undo.
  held = false;
  Later(2s);
  // Within one gesture the effect goes to 9 and back to 0. The net change is nothing, so no entry
  // is added.
  edits.SetEffectParameter(0x0B, 2, 9);
  edits.SetEffectParameter(0x0B, 2, 0);
  EXPECT_EQ(edits.history().Size(), 2u);
}

TEST_F(DeviceEditsTest, AFailedSendRecordsNothingAndAFailedUndoStaysWhereItWas) {
  edits.SetSoundParameter(kKick, 0x0B, 12, 50);
  // The port hands its buffers back before it closes.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return output.PendingLongMessages() == 0; }));
  ASSERT_TRUE(output.ClosePort());
  EXPECT_ANY_THROW(edits.SetSoundParameter(kKick, 0x0B, 12, 60));
  Later(2s);
  // A sound record also throws on the closed port and adds no entry.
  EXPECT_ANY_THROW(edits.SetSoundRecord(kKick, RecordWith(1), EditCause::Random));
  EXPECT_EQ(edits.history().Size(), 1u);
  EXPECT_EQ(state.PartRecord(kKick)[12], 50);
  // The failed undo leaves both the index and the state unchanged. The same undo succeeds once the
  // port is open again.
  EXPECT_ANY_THROW(edits.Undo());
  EXPECT_EQ(edits.history().Index(), 1u);
  EXPECT_EQ(state.PartRecord(kKick)[12], 50);
  ASSERT_TRUE(output.OpenPort());
  EXPECT_TRUE(edits.Undo());
  EXPECT_EQ(state.PartRecord(kKick)[12], 0);
}

// The mixer edits any part; undoing it goes to that part and switches nothing.
TEST_F(DeviceEditsTest, UndoOfAnotherPartsChangeGoesToThatPart) {
  // The undo restores the Hihat's initial 64 on part 3, tells only that part's view and leaves
  // CurrentPart on the Kick.
  state.CurrentPart = kKick;
  edits.SetSoundParameter(kHihat, 0x04, 5, 20);
  views.calls.clear();
  EXPECT_EQ(SentSince([&] { edits.Undo(); }), std::vector<Bytes>{Message({0x01, 3, 0x04, 64})});
  EXPECT_EQ(state.PartRecord(kHihat)[5], 64);
  EXPECT_EQ(state.CurrentPart, kKick);
  EXPECT_EQ(views.calls, std::vector<std::string>{"Sound 3"});
}

// A jump in the history sends each value that differs once, whatever lay between.
TEST_F(DeviceEditsTest, GoingToAnEntrySendsOnlyWhatDiffers) {
  // Each change is 2 s apart, so each one is its own entry. That makes five entries in all.
  for (std::uint8_t v : {10, 20, 30}) {
    edits.SetSoundParameter(kKick, 0x0B, 12, v);
    Later(2s);
  }
  edits.SetSoundParameter(kBass, 0x03, 4, 50);
  Later(2s);
  edits.SetSoundParameter(kBass, 0x03, 4, 0);  // back where it was
  ASSERT_EQ(edits.history().Size(), 5u);
  // Kick cutoff 0 is the only message. The Bass level stands at 0 both now and at entry 0.
  EXPECT_EQ(SentSince([&] { edits.GoTo(0); }), std::vector<Bytes>{Message({0x01, 1, 0x0B, 0})});
  EXPECT_EQ(edits.history().Index(), 0u);
  // The jump to 4 leaves the index at 4 of 5. The random sound below therefore drops the fifth
  // entry, and the Bass level is left at 50.
  EXPECT_EQ(SentSince([&] { edits.GoTo(4); }),
            (std::vector<Bytes>{Message({0x01, 1, 0x0B, 30}), Message({0x01, 5, 0x03, 50})}));
  // A whole sound in between: its part goes as one block.
  edits.SetSoundRecord(kKick, RecordWith(99), EditCause::Random);
  Later(2s);
  edits.SetSoundParameter(kKick, 0x0B, 12, 7);
  // Back past both: the Bass level the jump to 4 left, and the Kick as one block.
  EXPECT_EQ(SentSince([&] { edits.GoTo(3); }),
            (std::vector<Bytes>{Message({0x01, 5, 0x03, 0}), Block(1, RecordWith(30))}));
}

// Trying a random sound again takes the place of the last one: one block write, still one entry,
// whose undo goes back to the sound before both. Anything after it, or an undo, keeps it.
TEST_F(DeviceEditsTest, TryingAgainReplacesTheLastRandomEntryOnlyWhileNothingCameAfterIt) {
  // Each case builds its own state, protocol and edits on the fixture's port. Its views are never
  // set.
  struct Case {
    const char* what;
    std::function<void(DeviceEdits&)> between;  // after the first random sound of the Kick
    bool amends;
  };
  const Case cases[] = {
      {"nothing", [](DeviceEdits&) {}, true},
      {"an edit of the part", [](DeviceEdits& e) { e.SetSoundParameter(kKick, 0x03, 4, 9); }, false},
      {"an edit of another part", [](DeviceEdits& e) { e.SetSoundParameter(kBass, 0x03, 4, 9); }, false},
      {"a random sound of another part", [](DeviceEdits& e) { e.SetSoundRecord(kBass, RecordWith(5), EditCause::Random); }, false},
      {"a loaded sound", [](DeviceEdits& e) { e.SetSoundRecord(kKick, RecordWith(6), EditCause::FileLoad); }, false},
      {"an undo", [](DeviceEdits& e) { e.Undo(); }, false},
  };
  for (const Case& c : cases) {
    // A device and history of its own for each case.
    TDeviceState state;
    SysexProtocol protocol{state, output};
    DeviceEdits edits{state, protocol};
    edits.Now = [this] { return now; };
    edits.SetSoundParameter(kKick, 0x0B, 12, 40);  // the sound before: cutoff 40
    Later(2s);
    edits.SetSoundRecord(kKick, RecordWith(80), EditCause::Random);
    Later(2s);
    c.between(edits);
    Later(2s);
    const std::size_t entries = edits.history().Size();
    const std::size_t index = edits.history().Index();
    // A value is returned only when the last entry is this part's random sound and nothing
    // followed it. The value is the record from before that sound, here cutoff 40.
    const auto before = edits.AmendableSoundRecord(kKick, EditCause::Random);
    EXPECT_EQ(before.has_value(), c.amends) << c.what;
    if (before) {
      EXPECT_EQ(*before, RecordWith(40)) << c.what;
    }
    const SoundPartRecord again = RecordWith(100);
    EXPECT_EQ(SentSince([&] { edits.SetSoundRecord(kKick, again, EditCause::Random, true); }),
              std::vector<Bytes>{Block(1, again)})
        << c.what;
    EXPECT_EQ(state.PartRecord(kKick), again) << c.what;
    // An amended entry keeps the count unchanged. Otherwise the entries past the index are dropped
    // and one is appended. For example, after an undo the index is 1 of 2, so two entries remain.
    EXPECT_EQ(edits.history().Size(), c.amends ? entries : index + 1) << c.what;
    EXPECT_EQ(edits.history().Index(), edits.history().Size()) << c.what;
    if (c.amends) {
      EXPECT_EQ(SentSince([&] { edits.Undo(); }), std::vector<Bytes>{Block(1, RecordWith(40))}) << c.what;
      EXPECT_EQ(SentSince([&] { edits.Redo(); }), std::vector<Bytes>{Block(1, again)}) << c.what;
    }
  }
}

// Edits alternate between two controls, so each edit starts a new entry even though the clock
// never moves. 1005 edits then overflow the capacity.
TEST_F(DeviceEditsTest, TheHistoryKeepsTheLastThousandEntries) {
  for (int i = 0; i < 1005; ++i) {
    edits.SetSoundParameter(kKick, static_cast<std::uint8_t>(i % 2 ? 0x0B : 0x0C), static_cast<std::uint8_t>(i % 2 ? 12 : 13),
                            static_cast<std::uint8_t>(i % 100 + 1));
  }
  EXPECT_EQ(edits.history().Size(), History::kCapacity);
  EXPECT_EQ(edits.history().Index(), History::kCapacity);
  // Each kept entry takes less than 64 bytes on average.
  EXPECT_LT(edits.history().MemoryBytes(), 64u * History::kCapacity);
}

}  // namespace
}  // namespace dazur
