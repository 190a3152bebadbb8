#include "widgets/TSlider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QTimer>
#include <vector>

namespace dazur::widgets {
namespace {

// A repeat that goes on steps again within the slider's first repeat delay (400 ms) after the
// press, and every 50 ms after that: having seen no step for this long, the repeat has ended.
constexpr int kLongerThanTheRepeatDelayMs = 450;
constexpr int kSeveralRepeatIntervalsMs = 150;

class TSliderTest : public testing::Test {
 protected:
  void SetUp() override {
    horizontal.setGeometry(0, 0, 145, 17);
    vertical.setGeometry(0, 0, 17, 130);
    for (TSlider* s : {&horizontal, &vertical}) {
      s->SetRange(0, 127);
      s->OnChange = [this](int position) { changes.push_back(position); };
      s->show();
    }
  }
  TSlider horizontal{Qt::Horizontal};
  TSlider vertical{Qt::Vertical};
  std::vector<int> changes;
};

TEST_F(TSliderTest, ProgramSetPositionsClampAndRaiseNothing) {
  const std::pair<int, int> cases[] = {{-5, 0}, {64, 64}, {200, 127}};
  for (auto [set, shown] : cases) {
    horizontal.SetPosition(set);
    EXPECT_EQ(horizontal.Position(), shown) << set;
  }
  TSlider drive(Qt::Horizontal);
  drive.SetRange(27, 127);
  drive.SetPosition(-5);
  EXPECT_EQ(drive.Position(), 27);
  EXPECT_TRUE(changes.empty());
}

TEST_F(TSliderTest, KeysStepAndJump) {
  const std::pair<Qt::Key, int> cases[] = {{Qt::Key_Left, 9},     {Qt::Key_Up, 9},       {Qt::Key_Right, 11},
                                           {Qt::Key_Down, 11},    {Qt::Key_PageUp, 9},   {Qt::Key_PageDown, 11},
                                           {Qt::Key_Home, 0},     {Qt::Key_End, 127}};
  for (auto [key, expected] : cases) {
    horizontal.SetPosition(10);
    changes.clear();
    QTest::keyClick(&horizontal, key);
    EXPECT_EQ(horizontal.Position(), expected) << key;
    EXPECT_EQ(changes, std::vector<int>{expected}) << key;
  }
}

// The wheel: one step per notch, up raising the value the slider stands for (the vertical
// sliders stand for 127 minus their position); a fine wheel steps once its turns make a notch.
TEST_F(TSliderTest, TheWheelStepsOncePerNotchUpRaisingTheValue) {
  vertical.SetReversed(true);
  struct WheelCase {
    TSlider* slider;
    std::vector<int> deltas;
    std::vector<int> positions;  // what OnChange reported
  };
  const WheelCase cases[] = {
      {&horizontal, {120}, {11}},
      {&horizontal, {-240}, {9, 8}},
      {&vertical, {120}, {9}},
      {&horizontal, {40, 40, 40}, {11}},
  };
  for (const WheelCase& c : cases) {
    c.slider->SetPosition(10);
    changes.clear();
    for (int delta : c.deltas) {
      QWheelEvent wheel(QPointF(5, 5), c.slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(c.slider, &wheel);
    }
    EXPECT_EQ(changes, c.positions);
  }
}

TEST_F(TSliderTest, ActionsAtTheLimitStillRaiseOnChange) {
  horizontal.SetPosition(0);
  QTest::keyClick(&horizontal, Qt::Key_Left);
  QTest::mouseClick(&horizontal, Qt::LeftButton, {}, horizontal.LowButton().center());
  vertical.SetPosition(127);
  QTest::keyClick(&vertical, Qt::Key_End);
  EXPECT_EQ(changes, (std::vector<int>{0, 0, 127}));
}

TEST_F(TSliderTest, EndButtonsStepAndRepeatWhileHeld) {
  vertical.SetPosition(50);
  QTest::mouseClick(&vertical, Qt::LeftButton, {}, vertical.LowButton().center());  // upper: towards Min
  QTest::mouseClick(&vertical, Qt::LeftButton, {}, vertical.HighButton().center());
  QTest::mouseClick(&vertical, Qt::LeftButton, {}, vertical.HighButton().center());
  EXPECT_EQ(changes, (std::vector<int>{49, 50, 51}));
  EXPECT_EQ(vertical.window()->focusWidget(), &vertical) << "each action takes the focus";

  changes.clear();
  // A hold goes through the window, as the window system's input does, so that the application
  // knows the button is down.
  QTest::mousePress(horizontal.windowHandle(), Qt::LeftButton, {}, horizontal.HighButton().center());
  const bool repeated = QTest::qWaitFor([&] { return changes.size() >= 3; }, 2000);
  QTest::mouseRelease(horizontal.windowHandle(), Qt::LeftButton, {}, horizontal.HighButton().center());
  EXPECT_TRUE(repeated) << "holding the button repeats";
  const std::size_t held = changes.size();
  QTest::qWait(kSeveralRepeatIntervalsMs);
  EXPECT_EQ(changes.size(), held) << "releasing it stops";
}

// An error box that opens while an end button is held takes the release; the slider never sees
// it. Whichever window the release reaches, the repeat must end with the hold.
TEST_F(TSliderTest, RepeatEndsWithTheHoldEvenWhenABoxTookTheRelease) {
  const struct {
    const char* what;
    std::size_t boxAtStep;  // 1: the press itself, 3: a repeated step
    bool releaseOnTheBox;   // else on the window the box blocks, as the window system may do
    int quietMs;            // a repeat going on would step within this after the box
  } cases[] = {
      {"box on the press, release on the box", 1, true, kLongerThanTheRepeatDelayMs},
      {"box on the press, release on the blocked window", 1, false, kLongerThanTheRepeatDelayMs},
      {"box on a repeat, release on the box", 3, true, kSeveralRepeatIntervalsMs},
      {"box on a repeat, release on the blocked window", 3, false, kSeveralRepeatIntervalsMs},
  };
  const QPoint held = horizontal.HighButton().center();
  for (const auto& c : cases) {
    horizontal.SetPosition(10);
    changes.clear();
    bool boxClosed = false;
    horizontal.OnChange = [&](int position) {
      changes.push_back(position);
      if (changes.size() != c.boxAtStep) return;
      QDialog box(&horizontal);
      box.setModal(true);
      box.show();
      QTimer::singleShot(100, &box, [&] {
        if (c.releaseOnTheBox) {
          QTest::mouseRelease(box.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
          QTest::mouseRelease(horizontal.windowHandle(), Qt::LeftButton, {}, held);
        }
        box.accept();
      });
      box.exec();
      boxClosed = true;
    };
    QTest::mousePress(horizontal.windowHandle(), Qt::LeftButton, {}, held);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxClosed; }, 3000)) << c.what;
    EXPECT_EQ(changes.size(), c.boxAtStep) << c.what;
    QTest::qWait(c.quietMs);
    EXPECT_EQ(changes.size(), c.boxAtStep) << c.what << ": still repeating";
  }
}

TEST_F(TSliderTest, TrackClickTakesOneStepTowardsTheClick) {
  horizontal.SetPosition(64);
  const QRect thumb = horizontal.Thumb();
  QTest::mouseClick(&horizontal, Qt::LeftButton, {}, QPoint(thumb.right() + 10, 8));
  QTest::mouseClick(&horizontal, Qt::LeftButton, {}, QPoint(thumb.left() - 12, 8));
  QTest::mouseClick(&horizontal, Qt::LeftButton, {}, QPoint(thumb.left() - 12, 8));
  EXPECT_EQ(changes, (std::vector<int>{65, 64, 63}));
}

TEST_F(TSliderTest, DraggingTheThumbFollowsTheMouseOnEveryMove) {
  horizontal.SetPosition(0);
  const QPoint grab = horizontal.Thumb().center();
  QTest::mousePress(&horizontal, Qt::LeftButton, {}, grab);
  const int free = horizontal.FreeTrackLength();
  const int steps[] = {free / 4, free / 2, free / 2, free * 2};  // the last runs past the end
  for (int dx : steps) {
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(dx, 0)), horizontal.mapToGlobal(QPointF(grab + QPoint(dx, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&horizontal, &move);
  }
  QTest::mouseRelease(&horizontal, Qt::LeftButton, {}, grab);
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_NEAR(changes[0], 32, 1);
  EXPECT_NEAR(changes[1], 64, 1);
  EXPECT_EQ(changes[2], changes[1]) << "a move that keeps the position still raises OnChange";
  EXPECT_EQ(changes[3], 127);
  EXPECT_EQ(horizontal.Position(), 127);
}

}  // namespace
}  // namespace dazur::widgets
