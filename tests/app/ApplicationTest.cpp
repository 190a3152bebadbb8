// The application object: windows made once and kept, shown centred on the main window, modal
// ones waiting until they are closed.
#include "app/Application.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/MainWindowFixture.h"
#include "widgets/FlatControls.h"

namespace dazur {
namespace {

class ApplicationTest : public test::MainWindowFixture {};

TEST_F(ApplicationTest, TheAboutBoxIsKeptAndShownModallyCentredOnTheMainWindowEachTime) {
  TfrmMain& w = Open(true);
  w.move(40, 30);
  w.show();
  widgets::TBorderlessWindow* info = app->WindowOf(Window::Info);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->isVisible()) << "hidden until asked for";
  for (int showing = 0; showing < 2; ++showing) {
    bool wasShownCentred = false;
    QTimer::singleShot(0, [&] {
      // Centres of an even and an odd width differ by half a pixel, rounded either way.
      const QPoint offset = info->frameGeometry().center() - w.frameGeometry().center();
      wasShownCentred = info->isVisible() && info->isModal() && offset.manhattanLength() <= 2;
      info->reject();
    });
    QTest::mouseClick(Find<QToolButton>("btHelp"), Qt::LeftButton);
    EXPECT_TRUE(wasShownCentred) << "showing " << showing;
    EXPECT_FALSE(info->isVisible()) << "the click returns once the box is closed";
    EXPECT_EQ(app->WindowOf(Window::Info), info) << "the same window every time";
    w.move(200, 120);
  }
  EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
}  // namespace dazur
