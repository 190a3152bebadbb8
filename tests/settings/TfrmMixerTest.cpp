// The mixer: the twenty sliders as one family, showing from the records, and the main window's
// mix group after the mixer closes.
#include "settings/TfrmMixer.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

// The mixer opens modally from the toolbar, so tests reach it only through WhileMixerOpen.
class TfrmMixerTest : public test::MainWindowFixture {
 protected:
  TfrmMixer& Mixer() { return *static_cast<TfrmMixer*>(app->WindowOf(Window::Mixer)); }
  // Opens the mixer from the toolbar; while it is open, runs inside and then closes it with "X".
  void WhileMixerOpen(const std::function<void(TfrmMixer&)>& inside) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      ran = Mixer().isVisible() && Mixer().isModal();
      inside(Mixer());
      QTest::mouseClick(Mixer().btExit, Qt::LeftButton);
    });
    QTest::mouseClick(Find<QToolButton>("btMixer"), Qt::LeftButton);
    EXPECT_TRUE(ran) << "shown modally";
    EXPECT_FALSE(Mixer().isVisible());
  }
};

// part is 1 to 5 and selects the record at part minus 1. recordByte is 8 for level, 6 for FX1, 7
// for FX2 and 5 for panning.
struct MixerCase {
  const char* control;
  const char* label;
  std::uint8_t part;
  std::uint8_t wire;
  std::size_t recordByte;
  // The vertical sliders run inverted: position 41 gives 127 minus 41, which is 86. A pan slider
  // at 41 shows L23, 23 below the 64 that shows CEN.
  std::uint8_t value;  // after one step right or down from position 40
  const char* text;
};

TEST_F(TfrmMixerTest, EverySliderSendsItsPartsParameterStoresAndLabels) {
  const MixerCase cases[] = {
      {"slbVolKick", "lblVolKickWert", 1, 0x07, 8, 86, "86"},   {"slbFx1Kick", "lblFx1KickWert", 1, 0x05, 6, 86, "86"},
      {"slbFx2Kick", "lblFx2KickWert", 1, 0x06, 7, 86, "86"},   {"slbPanKick", "lblPanKickWert", 1, 0x04, 5, 41, "L23"},
      {"slbVolSnare", "lblVolSnareWert", 2, 0x07, 8, 86, "86"}, {"slbFx1Snare", "lblFx1SnareWert", 2, 0x05, 6, 86, "86"},
      {"slbFx2Snare", "lblFx2SnareWert", 2, 0x06, 7, 86, "86"}, {"slbPanSnare", "lblPanSnareWert", 2, 0x04, 5, 41, "L23"},
      {"slbVolHihat", "lblVolHihatWert", 3, 0x07, 8, 86, "86"}, {"slbFx1Hihat", "lblFx1HihatWert", 3, 0x05, 6, 86, "86"},
      {"slbFx2Hihat", "lblFx2HihatWert", 3, 0x06, 7, 86, "86"}, {"slbPanHihat", "lblPanHihatWert", 3, 0x04, 5, 41, "L23"},
      {"slbVolPerc", "lblVolPercWert", 4, 0x07, 8, 86, "86"},   {"slbFx1Perc", "lblFx1PercWert", 4, 0x05, 6, 86, "86"},
      {"slbFx2Perc", "lblFx2PercWert", 4, 0x06, 7, 86, "86"},   {"slbPanPerc", "lblPanPercWert", 4, 0x04, 5, 41, "L23"},
      {"slbVolBass", "lblVolBassWert", 5, 0x07, 8, 86, "86"},   {"slbFx1Bass", "lblFx1BassWert", 5, 0x05, 6, 86, "86"},
      {"slbFx2Bass", "lblFx2BassWert", 5, 0x06, 7, 86, "86"},   {"slbPanBass", "lblPanBassWert", 5, 0x04, 5, 41, "L23"},
  };
  OpenConnected();
  TfrmMixer& w = Mixer();
  for (const MixerCase& c : cases) {
    auto* slider = w.findChild<widgets::TSlider*>(c.control);
    ASSERT_NE(slider, nullptr) << c.control;
    auto records = state.PartRecords;
    records[c.part - 1u][c.recordByte] = c.value;
    slider->SetPosition(40);
    // Vertical sliders step Down and horizontal ones step Right, so each moves from position 40 to
    // 41.
    QTest::keyClick(slider, slider->Orientation() == Qt::Vertical ? Qt::Key_Down : Qt::Key_Right);
    EXPECT_EQ(Sent().back(), Edit(c.part, c.wire, c.value)) << c.control;
    EXPECT_EQ(state.PartRecords, records) << c.control << ": its part's byte and no other";
    EXPECT_EQ(w.findChild<QLabel*>(c.label)->text(), c.text) << c.control;
  }
  EXPECT_EQ(Sent().size(), std::size(cases));

  // The ends: FX1 of the Snare at the top, panning of the Bass at its left end and at the centre.
  QTest::keyClick(w.Slider("slbFx1Snare"), Qt::Key_Home);
  EXPECT_EQ(Sent().back(), Edit(kSnare, 0x05, 127));
  EXPECT_EQ(state.PartRecord(kSnare)[6], 127);
  EXPECT_EQ(w.ValueLabel("slbFx1Snare")->text(), "127");
  QTest::keyClick(w.Slider("slbPanBass"), Qt::Key_Home);
  EXPECT_EQ(Sent().back(), Edit(kBass, 0x04, 0));
  EXPECT_EQ(w.ValueLabel("slbPanBass")->text(), "OUT2");
  // One Right step from 63 gives 64, which shows as CEN.
  w.Slider("slbPanBass")->SetPosition(63);
  QTest::keyClick(w.Slider("slbPanBass"), Qt::Key_Right);
  EXPECT_EQ(Sent().back(), Edit(kBass, 0x04, 64));
  EXPECT_EQ(w.ValueLabel("slbPanBass")->text(), "CEN");
  EXPECT_TRUE(errors.isEmpty());
}

// The records are written directly, with no message. Level 100 puts the inverted slider at 127
// minus 100, which is 27, and an FX1 send of 0 puts it at position 127.
TEST_F(TfrmMixerTest, EachShowingStartsFromTheRecordsAndSendsNothing) {
  TfrmMain& main = OpenConnected();
  main.show();
  state.PartRecord(kHihat)[8] = 100;  // mix level
  state.PartRecord(kHihat)[6] = 0;    // FX1 send
  state.PartRecord(kHihat)[7] = 127;  // FX2 send
  state.PartRecord(kHihat)[5] = 0;    // panning
  WhileMixerOpen([](TfrmMixer& w) {
    EXPECT_EQ(w.Slider("slbVolHihat")->Position(), 27);
    EXPECT_EQ(w.ValueLabel("slbVolHihat")->text(), "100");
    EXPECT_EQ(w.Slider("slbFx1Hihat")->Position(), 127);
    EXPECT_EQ(w.ValueLabel("slbFx1Hihat")->text(), "0");
    EXPECT_EQ(w.ValueLabel("slbFx2Hihat")->text(), "127");
    EXPECT_EQ(w.ValueLabel("slbPanHihat")->text(), "OUT2");
    EXPECT_EQ(w.ValueLabel("slbPanKick")->text(), "CEN");
  });
  // Changed from elsewhere while the mixer was hidden: the next showing reads it again.
  state.PartRecord(kHihat)[8] = 5;
  // The pan value 200 is clamped to the slider's end at 127, which shows as OUT4.
  state.PartRecord(kHihat)[5] = 200;  // beyond the slider: shown at its end
  WhileMixerOpen([](TfrmMixer& w) {
    EXPECT_EQ(w.ValueLabel("slbVolHihat")->text(), "5");
    EXPECT_EQ(w.Slider("slbPanHihat")->Position(), 127);
    EXPECT_EQ(w.ValueLabel("slbPanHihat")->text(), "OUT4");
  });
  EXPECT_TRUE(Sent().empty()) << "opening and closing send nothing";
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TfrmMixerTest, TheMainWindowsMixGroupShowsTheCurrentPartAfterTheMixerCloses) {
  TfrmMain& main = OpenConnected();
  main.show();
  main.SelectPart(kSnare);
  WhileMixerOpen([&](TfrmMixer& w) {
    w.Slider("slbVolSnare")->SetPosition(30);
    // One Up step from 30 gives position 29, which is 127 minus 29, or 98.
    QTest::keyClick(w.Slider("slbVolSnare"), Qt::Key_Up);  // value 98
    QTest::keyClick(w.Slider("slbPanKick"), Qt::Key_End);  // another part
    EXPECT_EQ(main.ValueLabel("slbMixLevel")->text(), "0") << "not while the mixer is open";
  });
  // The main window's mix group is refreshed only after the mixer closes, from the Snare's record,
  // the current part: 98 at position 29.
  EXPECT_EQ(main.ValueLabel("slbMixLevel")->text(), "98");
  EXPECT_EQ(main.Slider("slbMixLevel")->Position(), 29);
  EXPECT_EQ(main.ValueLabel("slbMixPan")->text(), "CEN") << "the Kick's panning stays in the Kick's record";
  EXPECT_EQ(state.PartRecord(kKick)[5], 127);
  // One message for the Snare level and one for the Kick panning.
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace dazur
