// The random sound window and the Free Pad over a real MIDI system: a random sound reaches
// dazur-device's memory, and every message of a fast drag on the pad reaches a JACK client.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "e2e/EditorOnJack.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "editor/TfrmMain.h"
#include "editor/TfrmRndSound.h"
#include "midi/RtMidiBackend.h"
#include "pad/TfrmPad.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Which of the expected messages are missing from what arrived in order, as index ranges: a
// loss says where it struck (the first cycle of a burst, a cycle in its middle).
std::string LostRanges(const std::vector<Bytes>& expected, const std::vector<Bytes>& received) {
  std::string ranges;
  std::size_t e = 0;
  auto lost = [&](std::size_t from, std::size_t to) {
    if (from < to) ranges += (ranges.empty() ? "" : ", ") + std::to_string(from) + ".." + std::to_string(to - 1);
  };
  for (const Bytes& message : received) {
    const std::size_t from = e;
    while (e < expected.size() && expected[e] != message) ++e;
    if (e == expected.size()) return ranges + (ranges.empty() ? "" : ", ") + "something never sent arrived";
    lost(from, e++);
  }
  lost(e, expected.size());
  return "lost " + (ranges.empty() ? std::string("nothing") : ranges);
}

// The application on JACK in the folder of the shipped list files, collecting error boxes.
class RandomPadEndToEnd : public test::EditorOnJack {
 protected:
  TfrmMain& Start(const std::string& midiIn, const std::string& midiOut) {
    return EditorOnJack::Start(midiIn, midiOut, "dazur-e2e-rp");
  }
};

TEST_F(RandomPadEndToEnd, DoChangesTheDevicesMemoryForTheTickedParametersOnly) {
  test::DeviceProcess device("dazur-e2e-rnd-" + std::to_string(getpid()));
  ASSERT_TRUE(device.Ready());
  TfrmMain& window = Start(device.OutPort(), device.InPort());
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000));
  window.SelectPart(kBass);
  // What the device holds now: byte 1 is set by every dump that arrives.
  auto fetch = [&] {
    state.PartRecord(kBass).fill(0);
    window.btGetSoundClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[1] == 1; }, 3000));
    return state.PartRecord(kBass);
  };
  const SoundPartRecord before = fetch();

  window.btRndClick();
  auto& random = WindowOf<TfrmRndSound>(Window::RndSound);
  const std::size_t ticked[] = {12, 23, 30};  // Cutoff, LFO Depth, Accent
  for (const char* control : {"chkCutoff", "chkLFODepth", "chkAccent"}) random.Box(control)->setChecked(true);
  random.btnOKClick();
  const SoundPartRecord made = state.PartRecord(kBass);
  const SoundPartRecord held = fetch();

  for (std::size_t byte = 3; byte <= 30; ++byte) {
    if (byte == 27 || byte == 29) continue;  // not carried by a dump
    EXPECT_EQ(held[byte], made[byte]) << "byte " << byte << ": the device holds the new sound";
    if (std::find(std::begin(ticked), std::end(ticked), byte) == std::end(ticked)) {
      EXPECT_EQ(held[byte], before[byte]) << "byte " << byte << " was not ticked";
    }
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(RandomPadEndToEnd, EveryMessageOfAFastDragReachesAJackClient) {
  test::JackReceiver receiver("dazur-e2e-padrx-" + std::to_string(getpid()));
  ASSERT_TRUE(receiver.Ok());
  TfrmMain& window = Start(kNoPort, receiver.PortName());
  ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  window.show();
  window.btFreePadClick();
  auto& pad = WindowOf<TfrmPad>(Window::Pad);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pad));
  QTest::keyClick(pad.findChild<QComboBox*>("cmbControllX"), Qt::Key_Down);  // controller 16
  for (int i = 0; i < 2; ++i) QTest::keyClick(pad.findChild<QComboBox*>("cmbControllY"), Qt::Key_Down);  // 17

  const int xrunsBefore = receiver.Xruns();
  // A drag over every column of every row, faster than any mouse delivers moves.
  constexpr int kMoves = 4000;
  std::vector<Bytes> expected;
  // Point 0 would be 0,0, which QTest takes for "the widget's centre".
  auto point = [](int i) { return QPoint(i % 128, (i / 128) % 128); };
  QElapsedTimer timer;
  timer.start();
  QTest::mousePress(pad.imgPad(), Qt::LeftButton, {}, point(1));
  for (int i = 2; i <= kMoves + 1; ++i) QTest::mouseMove(pad.imgPad(), point(i));
  QTest::mouseRelease(pad.imgPad(), Qt::LeftButton, {}, point(kMoves + 1));
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  for (int i = 1; i <= kMoves + 1; ++i) {
    expected.push_back({0xB0, 0x10, static_cast<std::uint8_t>(point(i).x())});
    expected.push_back({0xB0, 0x11, static_cast<std::uint8_t>(point(i).y())});
  }
  const auto received = receiver.Take(expected.size(), std::chrono::seconds(10));
  std::printf("pad drag: %zu messages in %.3f s, %.0f messages per second; %zu received\n", expected.size(),
              seconds, static_cast<double>(expected.size()) / seconds, received.size());
  EXPECT_EQ(received.size(), expected.size()) << LostRanges(expected, received) << "; the server reported "
                                              << receiver.Xruns() - xrunsBefore << " overrun cycles meanwhile";
  EXPECT_EQ(received, expected) << "in order, none lost";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
