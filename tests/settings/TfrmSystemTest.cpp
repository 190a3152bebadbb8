// The system window: the sixteen button handlers as one family, the system channel, GET, and a
// received system dump with its click-through rule.
#include "settings/TfrmSystem.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;
using Block = std::array<std::uint8_t, 9>;

// Gives each system test the system window, the edit message it expects, a way to receive a system
// dump, and a count of the checked buttons.
class TfrmSystemTest : public test::MainWindowFixture {
 protected:
  TfrmSystem& System() { return *static_cast<TfrmSystem*>(app->WindowOf(Window::System)); }
  // Unlike a percussion edit, a system edit carries its value as a single byte at the wire
  // address.
  static Bytes SystemEdit(std::uint8_t wire, std::uint8_t value) {
    return {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x00, 0x00, wire, value, 0xF7};
  }
  // Builds a nine-byte system dump, marks a system reply as expected so that it is taken as one,
  // and waits until 36 entries have arrived in ReceivedHex.
  void ReceiveDump(const Block& block) {
    Bytes dump{0xF0, 0x3F, 0x00, 0x25, 0x44, 0x00, 0x00, 0x00};
    dump.insert(dump.end(), block.begin(), block.end());
    dump.push_back(0xF7);
    state.ExpectedReply = kReplySystem;
    state.ReceivedHex.clear();
    backend->Inject(0, dump);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.ReceivedHex.size() == 36; }, 2000));
  }
  int CheckedButtons() const {
    int checked = 0;
    // Counts checked radio buttons across the whole window, not within one pair.
    for (const QRadioButton* b : app->WindowOf(Window::System)->findChildren<QRadioButton*>()) checked += b->isChecked();
    return checked;
  }
};

struct ButtonCase {
  const char* control;
  const char* caption;
  std::uint8_t wire;
  std::uint8_t value;
};

TEST_F(TfrmSystemTest, EveryButtonSendsAndStoresItsFixedValueOnce) {
  const ButtonCase cases[] = {
      {"rdbLocalOn", "On", 0x01, 1},       {"rdbLocalOff", "Off", 0x01, 0},
      {"rdbSyncOn", "EXT", 0x02, 1},       {"rdbSyncOff", "INT", 0x02, 0},
      {"rdbPrgChgInOn", "On", 0x03, 1},    {"rdbPrgChgInOff", "Off", 0x03, 0},
      {"rdbParaCtrlInOn", "On", 0x04, 1},  {"rdbParaCtrlInOff", "Off", 0x04, 0},
      {"rdbPrgChgOutOn", "On", 0x05, 1},   {"rdbPrgChgOutOff", "Off", 0x05, 0},
      {"rdbParaCtrlOutOn", "On", 0x06, 1}, {"rdbParaCtrlOutOff", "Off", 0x06, 0},
      {"rdbMidiClockOn", "On", 0x07, 1},   {"rdbMidiClockOff", "Off", 0x07, 0},
      {"rdbMetroOn", "On", 0x08, 1},       {"rdbMetroOff", "Off", 0x08, 0},
  };
  OpenConnected();
  TfrmSystem& w = System();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Eight pairs, each starting on its Off or INT button.
  EXPECT_EQ(CheckedButtons(), 8) << "every Off and INT at start";
  for (const ButtonCase& c : cases) {
    auto* button = w.findChild<QRadioButton*>(c.control);
    ASSERT_NE(button, nullptr) << c.control;
    EXPECT_EQ(button->text(), c.caption) << c.control;
    // The block is indexed by wire address, so wires 0x01 to 0x08 are bytes 1 to 8; byte 0 holds
    // the channel.
    Block expected = state.SystemBlock;
    expected[c.wire] = c.value;
    backend->ClearSent();
    // Clicks at x = 6, on the radio indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    EXPECT_TRUE(button->isChecked()) << c.control;
    EXPECT_EQ(Sent(), std::vector<Bytes>{SystemEdit(c.wire, c.value)}) << c.control;
    EXPECT_EQ(state.SystemBlock, expected) << c.control;
    EXPECT_EQ(CheckedButtons(), 8) << c.control << ": one button per pair, the other pairs untouched";
    // The button already checked: nothing runs.
    backend->ClearSent();
    // A click on a button that is already checked does not toggle it, so no handler runs.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    EXPECT_TRUE(Sent().empty()) << c.control;
  }
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmSystemTest, AFailedSendKeepsTheBlockButTheButtonStaysChecked) {
  Open();  // no ports open: every send fails
  // Pair 7 is Metro (wire 0x08); the second index 1 selects its On button.
  QRadioButton* metroOn = System().Button(7, 1);
  metroOn->click();
  EXPECT_EQ(errors.size(), 1);
  EXPECT_TRUE(metroOn->isChecked());
  // The block keeps its all-zero start because the send failed.
  EXPECT_EQ(state.SystemBlock, Block{});
}

TEST_F(TfrmSystemTest, AReceivedDumpTurnsTheChangedPairsAndSendsEachOnce) {
  OpenConnected();
  TfrmSystem& w = System();
  // Local on, MidiSync 2 (counts as EXT), the rest off as shown.
  ReceiveDump({0, 1, 2, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(w.Button(0, 1)->isChecked());
  EXPECT_TRUE(w.Button(1, 1)->isChecked());
  EXPECT_EQ(Sent(), (std::vector<Bytes>{SystemEdit(0x01, 1), SystemEdit(0x02, 1)}));
  EXPECT_EQ(state.SystemBlock, (Block{0, 1, 1, 0, 0, 0, 0, 0, 0})) << "the 2 replaced by the 1 just sent";

  backend->ClearSent();
  // 3 also counts as on, so with both pairs already on nothing is sent and the raw 3 stays in the
  // block.
  ReceiveDump({0, 1, 3, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(Sent().empty()) << "no pair changed";
  EXPECT_EQ(state.SystemBlock, (Block{0, 1, 3, 0, 0, 0, 0, 0, 0})) << "an unchanged pair keeps the received byte";

  // Local turns off and Metro turns on: two edits, in pair order.
  ReceiveDump({0, 0, 3, 0, 0, 0, 0, 0, 1});
  EXPECT_EQ(Sent(), (std::vector<Bytes>{SystemEdit(0x01, 0), SystemEdit(0x08, 1)}));
  EXPECT_TRUE(w.Button(0, 0)->isChecked());
  EXPECT_TRUE(w.Button(7, 1)->isChecked());
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmSystemTest, AFailedClickThroughEndsTheShowingWithOneError) {
  OpenConnected();
  backend->FailOperation(midi::VirtualMidiBackend::Op::SendLong, 11);
  // Pairs 0, 1 and 2 are on in the dump; the long send fails while the dump is being shown.
  ReceiveDump({0, 1, 1, 1, 0, 0, 0, 0, 0});
  EXPECT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
  EXPECT_TRUE(System().Button(0, 1)->isChecked()) << "the button stays checked";
  EXPECT_FALSE(System().Button(1, 1)->isChecked()) << "the showing ended at the failure";
}

struct ChannelCase {
  std::uint8_t received;
  int position;
  const char* text;
};

TEST_F(TfrmSystemTest, TheSystemChannelShowsTheByteAddOneAndIsNeverEdited) {
  // The slider shows received + 1 but stops at 64, while the label keeps counting: 64 gives
  // position 64 and "65".
  const ChannelCase cases[] = {{0, 1, "1"}, {15, 16, "16"}, {63, 64, "64"}, {64, 64, "65"}, {127, 64, "128"}};
  OpenConnected();
  TfrmSystem& w = System();
  EXPECT_EQ(w.lblSysChannelWert->text(), "1") << "at start";
  EXPECT_FALSE(w.findChild<QWidget*>("panSysChannel")->isEnabled());
  EXPECT_FALSE(w.slbSysChannel->isEnabled());
  for (const ChannelCase& c : cases) {
    // The dumps leave every pair off, as shown at start, so no button is clicked.
    ReceiveDump({c.received, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(w.slbSysChannel->Position(), c.position) << int(c.received);
    EXPECT_EQ(w.lblSysChannelWert->text(), c.text) << int(c.received);
    EXPECT_EQ(state.SystemBlock[0], c.received);
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TfrmSystemTest, GetAsksForTheSystemBlock) {
  OpenConnected();
  QTest::mouseClick(System().findChild<QPushButton*>("btnGet"), Qt::LeftButton);
  EXPECT_EQ(state.ExpectedReply, kReplySystem);
  // The request for the system block.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Bytes{0xF0, 0x3F, 0x00, 0x25, 0x52, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0xF7}}));
}

}  // namespace
}  // namespace dazur
