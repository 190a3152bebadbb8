// The effects window: the slider family, the type lists with their enable rules, GET, and what
// a received effects dump shows.
#include "settings/TfrmEffect.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;
using Block = std::array<std::uint8_t, 14>;

// Shares the MainWindowFixture setup. The helpers build expected effect edits, feed dumps in
// through the backend or straight into the state, and choose list entries by key.
class TfrmEffectTest : public test::MainWindowFixture {
 protected:
  TfrmEffect& Effects() { return *static_cast<TfrmEffect*>(app->WindowOf(Window::Effect)); }
  // The expected outgoing effect edit: a fixed header, then the parameter's wire number and the
  // value, framed by 0xF0 and 0xF7.
  static Bytes EffectEdit(std::uint8_t wire, std::uint8_t value) {
    return {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x00, wire, value, 0xF7};
  }
  // The device's answer to the effects request: 23 parameters, the block from the tenth on.
  void ReceiveDump(const Block& block) {
    // Eight header bytes, nine zero parameters, the 14-byte block and 0xF7 make 32 bytes. The wait
    // below looks for 64 characters, two hex digits per received byte.
    Bytes dump{0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    dump.insert(dump.end(), block.begin(), block.end());
    dump.push_back(0xF7);
    // Marks the effects dump as the reply being waited for. Clearing ReceivedHex lets the wait see
    // when this dump has been stored.
    state.ExpectedReply = kReplyEffects;
    state.ReceivedHex.clear();
    backend->Inject(0, dump);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.ReceivedHex.size() == 64; }, 2000));
  }
  // Values no MIDI data byte can carry reach the window only as the incoming handling hands a
  // stored block on.
  void ShowBlock(const Block& block) {
    // Bypasses MIDI entirely, so bytes above 127, such as 200 or 250, can reach the window.
    state.EffectBlock = block;
    app->ShowEffects();
  }
  // Chooses an entry as the user does, with the arrow keys.
  static void Choose(QComboBox* list, int type) {
    // Starts one entry away and steps with an arrow key so the change comes from user input. Type
    // 0 starts at index 1 and goes up, and type 6 starts at 5 and goes down. Entry index and type
    // number are treated as equal.
    list->setCurrentIndex(type == 0 ? 1 : type - 1);
    QTest::keyClick(list, type == 0 ? Qt::Key_Up : Qt::Key_Down);
  }
};

// control and label are the object names of the slider and its value label. wire is the parameter
// number in the sent edit, and blockByte is the slider's index in EffectBlock.
struct EffectSliderCase {
  const char* control;
  const char* label;
  std::uint8_t wire;
  std::size_t blockByte;
};

TEST_F(TfrmEffectTest, EverySliderSendsItsParameterStoresItsByteAndLabels) {
  // Block bytes 0 and 4 do not appear in this table; the other tests show that they hold the FX1
  // and FX2 types.
  const EffectSliderCase cases[] = {
      {"slbFx1Level", "lblFx1LevelWert", 0x0A, 1}, {"slbFx1Time", "lblFx1TimeWert", 0x0B, 2},
      {"slbFx1Feed", "lblFx1FeedWert", 0x0C, 3},   {"slbFx2Level", "lblFx2LevelWert", 0x0E, 5},
      {"slbFx2Feed", "lblFx2FeedWert", 0x0F, 6},   {"slbFx2Time", "lblFx2TimeWert", 0x10, 7},
      {"slbFx2Rate", "lblFx2RateWert", 0x11, 8},   {"slbFx2Depth", "lblFx2DepthWert", 0x12, 9},
      {"slbEq1Gain", "lblEq1GainWert", 0x13, 10},  {"slbEq1Freq", "lblEq1FreqWert", 0x14, 11},
      {"slbEq2Gain", "lblEq2GainWert", 0x15, 12},  {"slbEq2Freq", "lblEq2FreqWert", 0x16, 13},
  };
  OpenConnected();
  TfrmEffect& w = Effects();
  // FX1 type 6 is one of the two FX1 types that use Feedback, so all twelve sliders are enabled.
  Choose(w.TypeList(kFx1Types), 6);  // Delay: Feedback in use
  backend->ClearSent();
  for (const EffectSliderCase& c : cases) {
    auto* slider = w.findChild<widgets::TSlider*>(c.control);
    ASSERT_NE(slider, nullptr) << c.control;
    ASSERT_TRUE(slider->isEnabled()) << c.control;
    // From position 40, one Right step gives 41. The expected block is the current one with only
    // this slider's byte changed.
    Block expected = state.EffectBlock;
    expected[c.blockByte] = 41;
    slider->SetPosition(40);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(Sent().back(), EffectEdit(c.wire, 41)) << c.control;
    EXPECT_EQ(state.EffectBlock, expected) << c.control << ": its own byte and no other";
    EXPECT_EQ(w.findChild<QLabel*>(c.label)->text(), "41") << c.control;
  }
  // ClearSent came after the type choice, so exactly one message per slider means nothing else was
  // sent.
  EXPECT_EQ(Sent().size(), std::size(cases));

  // Highest and lowest positions with the end keys.
  QTest::keyClick(w.Slider("slbEq2Freq"), Qt::Key_End);
  EXPECT_EQ(Sent().back(), EffectEdit(0x16, 127));
  QTest::keyClick(w.Slider("slbEq2Freq"), Qt::Key_Home);
  EXPECT_EQ(Sent().back(), EffectEdit(0x16, 0));
  EXPECT_EQ(w.ValueLabel("slbEq2Freq")->text(), "0");
  EXPECT_TRUE(errors.isEmpty());
}

// With no port open, each send fails and adds one error. The failed step leaves the block all zero
// and the label at "0", while the failed type change still enables Feedback.
TEST_F(TfrmEffectTest, AFailedSendKeepsTheBlockAndTheLabel) {
  Open();  // no ports open: every send fails
  TfrmEffect& w = Effects();
  QTest::keyClick(w.Slider("slbFx2Level"), Qt::Key_Right);
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(state.EffectBlock, Block{});
  EXPECT_EQ(w.ValueLabel("slbFx2Level")->text(), "0");
  Choose(w.TypeList(kFx1Types), 7);
  EXPECT_EQ(errors.size(), 2);
  EXPECT_EQ(state.EffectBlock[0], 0);
  EXPECT_TRUE(w.Slider("slbFx1Feed")->isEnabled()) << "the rule applies before the send";
}

struct TypeCase {
  const EffectTypeList* list;
  int type;
  bool delaySliders;  // FX1 Feedback, or FX2 Rate and Depth, in use
};

// In the table, FX1 types 6 and 7 use the delay sliders, FX2 types 0 to 5 use them, and FX2 types
// 6 and 7 do not.
TEST_F(TfrmEffectTest, EachTypeSendsItselfAndGreysTheSlidersItDoesNotUse) {
  const TypeCase cases[] = {
      {&kFx1Types, 0, false}, {&kFx1Types, 1, false}, {&kFx1Types, 2, false}, {&kFx1Types, 3, false},
      {&kFx1Types, 4, false}, {&kFx1Types, 5, false}, {&kFx1Types, 6, true},  {&kFx1Types, 7, true},
      {&kFx2Types, 0, true},  {&kFx2Types, 1, true},  {&kFx2Types, 2, true},  {&kFx2Types, 3, true},
      {&kFx2Types, 4, true},  {&kFx2Types, 5, true},  {&kFx2Types, 6, false}, {&kFx2Types, 7, false},
  };
  OpenConnected();
  TfrmEffect& w = Effects();
  EXPECT_EQ(w.TypeList(kFx1Types)->currentText(), "Room 1");
  EXPECT_EQ(w.TypeList(kFx2Types)->currentText(), "Chorus 1");
  EXPECT_FALSE(w.Slider("slbFx1Feed")->isEnabled()) << "at start";
  for (const char* control : {"slbFx1Feed", "slbFx2Rate", "slbFx2Depth"}) {
    // The ruled bytes are set to 90 so the loop can show that greying or enabling a slider never
    // writes its stored byte.
    state.EffectBlock[FindEffectSlider(control)->blockByte] = 90;  // what the device keeps
  }
  for (const TypeCase& c : cases) {
    const bool fx1 = c.list == &kFx1Types;
    const std::vector<std::string_view> ruled =
        fx1 ? std::vector<std::string_view>{"slbFx1Feed"} : std::vector<std::string_view>{"slbFx2Rate", "slbFx2Depth"};
    // Each ruled slider is moved to 55 before each choice. A greyed slider falls back to 0 with
    // the label "0", and an enabled one keeps 55.
    for (std::string_view control : ruled) w.Slider(control)->SetPosition(55);
    backend->ClearSent();
    Choose(w.TypeList(*c.list), c.type);
    const std::string name(c.list->names[static_cast<std::size_t>(c.type)]);
    EXPECT_EQ(w.TypeList(*c.list)->currentText().toStdString(), name);
    // Exactly one message: the list's wire number with the type number as its value, and nothing
    // for the sliders whose state changed.
    EXPECT_EQ(Sent(), std::vector<Bytes>{EffectEdit(c.list->wire, static_cast<std::uint8_t>(c.type))}) << name;
    EXPECT_EQ(state.EffectBlock[c.list->blockByte], c.type) << name;
    for (std::string_view control : ruled) {
      const EffectSlider& row = *FindEffectSlider(control);
      EXPECT_EQ(w.Slider(control)->isEnabled(), c.delaySliders) << name << " " << control;
      EXPECT_EQ(w.CaptionOf(control)->isEnabled(), c.delaySliders) << name << " " << control;
      EXPECT_EQ(w.ValueLabel(control)->isEnabled(), c.delaySliders) << name << " " << control;
      EXPECT_EQ(w.Slider(control)->Position(), c.delaySliders ? 55 : 0) << name << " " << control;
      if (!c.delaySliders) {
        EXPECT_EQ(w.ValueLabel(control)->text(), "0") << name << " " << control;
      }
      EXPECT_EQ(state.EffectBlock[row.blockByte], 90) << name << ": the rule changes no byte";
    }
  }
  // The names exactly as the device's manual spells them.
  EXPECT_EQ(w.TypeList(kFx2Types)->itemText(4), "Feedb.Chrous");
  EXPECT_EQ(w.TypeList(kFx2Types)->itemText(7), "Feddb. Delay");
  EXPECT_EQ(w.TypeList(kFx1Types)->itemText(7), "Pan-Delay");
  EXPECT_TRUE(errors.isEmpty());
}

// Type 3 is Hall 1 and type 6 is Short Delay, and neither uses the delay sliders. Those sliders
// therefore show 0, even though the block keeps 90, 33 and 44 in bytes 3, 8 and 9.
TEST_F(TfrmEffectTest, AReceivedDumpIsShownAndSendsNothing) {
  OpenConnected();
  TfrmEffect& w = Effects();
  // FX1 Hall 1 with feedback 90, FX2 Short Delay with rate and depth.
  ReceiveDump({3, 100, 20, 90, 6, 50, 60, 70, 33, 44, 1, 2, 3, 127});
  EXPECT_EQ(state.EffectBlock, (Block{3, 100, 20, 90, 6, 50, 60, 70, 33, 44, 1, 2, 3, 127}));
  EXPECT_EQ(w.TypeList(kFx1Types)->currentText(), "Hall 1");
  EXPECT_EQ(w.ValueLabel("slbFx1Level")->text(), "100");
  EXPECT_EQ(w.TypeList(kFx2Types)->currentText(), "Short Delay");
  EXPECT_EQ(w.ValueLabel("slbFx1Time")->text(), "20");
  for (const char* control : {"slbFx1Feed", "slbFx2Rate", "slbFx2Depth"}) {
    EXPECT_FALSE(w.Slider(control)->isEnabled()) << control;
    EXPECT_EQ(w.Slider(control)->Position(), 0) << control;
    EXPECT_EQ(w.ValueLabel(control)->text(), "0") << control;
  }
  // Block byte 7 is FX2 Time and byte 13 is EQ2 Freq.
  EXPECT_EQ(w.ValueLabel("slbFx2Time")->text(), "70");
  EXPECT_EQ(w.ValueLabel("slbEq2Freq")->text(), "127");
  EXPECT_TRUE(Sent().empty());

  // A type the lists do not know: no entry, its number shown, the byte kept. Choosing nothing
  // then sends nothing. A slider value above 127 shows 127.
  ShowBlock({9, 1, 2, 3, 200, 5, 6, 7, 8, 9, 10, 11, 12, 250});
  EXPECT_EQ(w.Slider("slbEq2Freq")->Position(), 127);
  EXPECT_EQ(w.ValueLabel("slbEq2Freq")->text(), "127");
  for (const EffectTypeList* list : {&kFx1Types, &kFx2Types}) {
    QComboBox* combo = w.TypeList(*list);
    EXPECT_EQ(combo->currentIndex(), -1) << list->control;
    EXPECT_EQ(combo->placeholderText(), list == &kFx1Types ? "9" : "200") << list->control;
  }
  // FX1 greys Feedback for any type that is not a delay, while FX2 greys Rate and Depth only for
  // its two delay types. An unknown type therefore disables the first and enables the second.
  EXPECT_FALSE(w.Slider("slbFx1Feed")->isEnabled()) << "no type is no delay";
  EXPECT_TRUE(w.Slider("slbFx2Rate")->isEnabled()) << "no type is no delay";
  // The change handlers are called directly, with no entry chosen. They send nothing and leave the
  // stored out-of-range bytes as they are.
  w.cmbFx1Change();
  w.cmbFx2Change();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(state.EffectBlock[0], 9);
  EXPECT_EQ(state.EffectBlock[4], 200);
  EXPECT_EQ(state.EffectBlock[13], 250) << "the block keeps what arrived";
  // A known type afterwards shows its name again.
  ReceiveDump({7, 1, 2, 3, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  EXPECT_EQ(w.TypeList(kFx1Types)->currentText(), "Pan-Delay");
  EXPECT_EQ(w.ValueLabel("slbFx1Feed")->text(), "3");
  EXPECT_TRUE(errors.isEmpty());
}

// With both ports chosen, the click marks the effects reply as awaited and sends one request. With
// no input port, the handler still marks the reply as awaited but sends nothing.
TEST_F(TfrmEffectTest, GetAsksForTheEffectsOnlyWithBothPortsChosen) {
  OpenConnected();
  QTest::mouseClick(Effects().findChild<QPushButton*>("btnGet"), Qt::LeftButton);
  EXPECT_EQ(state.ExpectedReply, kReplyEffects);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Bytes{0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x00, 0x00, 0x00, 0x00, 0x17, 0xF7}}));
  backend->ClearSent();
  state.ExpectedReply = kReplyNone;
  state.MidiInName = kNoPort;
  Effects().btnGetClick();
  EXPECT_EQ(state.ExpectedReply, kReplyEffects);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace dazur
