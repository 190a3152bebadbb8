// The application object: windows made once and kept, shown centred on the main window, modal
// ones waiting until they are closed.
#include "app/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <algorithm>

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

struct ToolbarCase {
  const char* button;
  Window window;
  const char* caption;
  const char* title;
  bool modal;
};

TEST_F(ApplicationTest, TheToolbarOpensTheSettingsWindowsCentredEachTimeAndTheyHideOnClose) {
  const ToolbarCase cases[] = {
      {"btSystem", Window::System, "System Parameter", " Sytemparameter", false},
      {"btEffekt", Window::Effect, "Effect", " Effektparameter", false},
      {"btMixer", Window::Mixer, "Mixer", " Mixer", true},
  };
  TfrmMain& w = Open(true);
  w.show();
  for (const ToolbarCase& c : cases) {
    widgets::TBorderlessWindow* shown = app->WindowOf(c.window);
    ASSERT_NE(shown, nullptr) << c.button;
    EXPECT_EQ(shown->windowTitle(), c.caption);
    EXPECT_EQ(shown->panWindow->text(), c.title);
    EXPECT_EQ(shown->isModal(), c.modal) << c.button;
    // Where there is room around the main window: near the edge a window keeps to the screen.
    for (const QPoint at : {QPoint(100, 60), QPoint(200, 120)}) {
      w.move(at);
      bool centred = false;
      auto check = [&] {
        const QPoint offset = shown->frameGeometry().center() - w.frameGeometry().center();
        centred = shown->isVisible() && offset.manhattanLength() <= 2;
        QTest::mouseClick(shown->btExit, Qt::LeftButton);
      };
      if (c.modal) QTimer::singleShot(0, check);
      QTest::mouseClick(Find<QToolButton>(c.button), Qt::LeftButton);
      if (!c.modal) check();
      EXPECT_TRUE(centred) << c.button << " at " << at.x();
      EXPECT_FALSE(shown->isVisible()) << c.button << ": X hides it";
      EXPECT_EQ(app->WindowOf(c.window), shown) << "the same window every time";
    }
    if (!c.modal) {  // OK hides the window too
      QTest::mouseClick(Find<QToolButton>(c.button), Qt::LeftButton);
      QTest::mouseClick(shown->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
      EXPECT_FALSE(shown->isVisible()) << c.button;
    }
  }
  EXPECT_TRUE(errors.isEmpty());
}

// The windows that stay open beside the main one: a minimised one comes back at its button, and
// none outlives the main window.
TEST_F(ApplicationTest, ToolbarButtonsRestoreMinimisedWindowsAndClosingTheMainWindowClosesThemAll) {
  const std::pair<const char*, Window> open[] = {{"btSystem", Window::System},
                                                 {"btEffekt", Window::Effect},
                                                 {"btRnd", Window::RndSound},
                                                 {"btFreePad", Window::Pad}};
  WriteList("Controller", 2);
  TfrmMain& w = Open(true);
  w.show();
  for (auto [button, kind] : open) {
    widgets::TBorderlessWindow* shown = app->WindowOf(kind);
    QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton);
    ASSERT_TRUE(shown->isVisible()) << button;
    QTest::mouseClick(shown->btMin, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->isMinimized(); }, 1000)) << button;
    QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton);
    EXPECT_FALSE(shown->isMinimized()) << button;
    EXPECT_TRUE(shown->isVisible()) << button;
  }
  QTest::mouseClick(w.btExit, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  for (auto [button, kind] : open) EXPECT_FALSE(app->WindowOf(kind)->isVisible()) << button;
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Desktop habits: Escape closes a window as its X does, Return presses OK where there is one.
TEST_F(ApplicationTest, EscapeClosesTheOtherWindowsAndReturnPressesTheirOk) {
  WriteList("Controller", 2);
  TfrmMain& w = Open(true);
  w.show();
  struct KeyCase {
    Window window;
    Qt::Key key;
  };
  const KeyCase cases[] = {
      {Window::System, Qt::Key_Escape}, {Window::Effect, Qt::Key_Escape}, {Window::RndSound, Qt::Key_Escape},
      {Window::Pad, Qt::Key_Escape},    {Window::History, Qt::Key_Escape}, {Window::Mixer, Qt::Key_Escape},
      {Window::System, Qt::Key_Return}, {Window::Effect, Qt::Key_Enter},   {Window::History, Qt::Key_Return},
  };
  for (const KeyCase& c : cases) {
    widgets::TBorderlessWindow* shown = app->WindowOf(c.window);
    bool closed = false;
    auto press = [&] {
      QTest::keyClick(shown, c.key);
      closed = !shown->isVisible();
      if (!closed) shown->close();
    };
    if (shown->isModal()) {
      QTimer::singleShot(0, press);
      app->ShowWindow(c.window);
    } else {
      app->ShowWindow(c.window);
      press();
    }
    EXPECT_TRUE(closed) << static_cast<int>(c.window) << " key " << c.key;
  }
  // The random window has no OK: Return there does nothing, least of all DO.
  app->ShowWindow(Window::RndSound);
  QTest::keyClick(app->WindowOf(Window::RndSound), Qt::Key_Return);
  EXPECT_TRUE(app->WindowOf(Window::RndSound)->isVisible());
  EXPECT_TRUE(w.isVisible()) << "the main window's Escape ends notes only";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A window centred on a main window near the screen's edge would reach beyond it, its title bar
// out of reach: it is moved into the screen's free area, as little as that takes.
TEST_F(ApplicationTest, AWindowCentredNearTheScreensEdgeStaysOnTheScreen) {
  TfrmMain& w = Open(true);
  w.show();
  const QRect screen = w.screen()->availableGeometry();
  const QPoint corners[] = {screen.topLeft(), screen.bottomRight() - QPoint(w.width(), w.height()) + QPoint(1, 1),
                            QPoint(screen.right() - w.width() / 2, screen.top() - 20)};
  for (const QPoint corner : corners) {
    w.move(corner);
    for (Window kind : {Window::Library, Window::Help, Window::Monitor, Window::Mixer, Window::Info}) {
      widgets::TBorderlessWindow* shown = app->WindowOf(kind);
      QRect placed;
      auto look = [&] {
        placed = shown->frameGeometry();
        shown->close();
      };
      if (shown->isModal()) {
        QTimer::singleShot(0, look);
        app->ShowWindow(kind);
      } else {
        app->ShowWindow(kind);
        look();
      }
      const std::string where = shown->objectName().toStdString() + " beside a main window at " +
                                std::to_string(corner.x()) + "," + std::to_string(corner.y());
      EXPECT_TRUE(screen.contains(placed)) << where;
      // Centred on the axis where there is room, at the edge where there is not.
      const QPoint centred = w.frameGeometry().center() - QPoint(placed.width() / 2, placed.height() / 2);
      const int x = std::clamp(centred.x(), screen.left(), screen.right() + 1 - placed.width());
      const int y = std::clamp(centred.y(), screen.top(), screen.bottom() + 1 - placed.height());
      EXPECT_LE((placed.topLeft() - QPoint(x, y)).manhattanLength(), 2) << where;
    }
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Each window, whenever it opens, has the keyboard focus on its first control, never on the
// title's "_": a Space there would minimise the window.
TEST_F(ApplicationTest, EachWindowOpensWithTheFocusOnItsFirstControl) {
  WriteList("Controller", 2);
  TfrmMain& w = Open(true);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("btOpen"));

  struct Opened {
    Window window;
    const char* first;
  };
  const Opened cases[] = {{Window::System, "rdbLocalOn"}, {Window::Effect, "cmbFx1"},
                          {Window::RndSound, "chkWave"},   {Window::Pad, "cmbControllY"},
                          {Window::History, "lstHistory"}, {Window::Help, "txtGuide"},
                          {Window::Mixer, "slbVolKick"},   {Window::PercSet, "btOpen"},
                          {Window::Info, "btOK"}};
  for (const Opened& c : cases) {
    widgets::TBorderlessWindow* shown = app->WindowOf(c.window);
    for (int showing = 0; showing < 2; ++showing) {
      QString focused;
      auto look = [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown)) << c.first;
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("(none)");
        // Away from the first control before closing: the next opening starts there again.
        if (shown->btExit) shown->btExit->setFocus();
        shown->close();
      };
      if (shown->isModal()) {
        QTimer::singleShot(0, look);
        app->ShowWindow(c.window);
      } else {
        app->ShowWindow(c.window);
        look();
      }
      EXPECT_EQ(focused.toStdString(), c.first) << "showing " << showing;
    }
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The guide: F1 from any window and the toolbar's "Hilfe" show it in German by default; the about
// box is a click away from it.
TEST_F(ApplicationTest, F1AndHilfeShowTheGuideFromWhichTheAboutBoxIsOneClickAway) {
  TfrmMain& w = Open(true);
  w.show();
  auto* help = app->WindowOf(Window::Help);
  ASSERT_NE(help, nullptr);
  QTest::mouseClick(Find<QToolButton>("btGuide"), Qt::LeftButton);
  ASSERT_TRUE(help->isVisible());
  auto* text = help->findChild<QTextBrowser*>("txtGuide");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->toPlainText().startsWith("dazur: Kurzanleitung")) << text->toPlainText().left(80).toStdString();
  EXPECT_TRUE(text->toPlainText().contains("Auto GET"));
  help->close();

  app->ShowWindow(Window::System);
  ASSERT_TRUE(QTest::qWaitForWindowActive(app->WindowOf(Window::System)));
  QTest::keyClick(app->WindowOf(Window::System), Qt::Key_F1);
  EXPECT_TRUE(help->isVisible()) << "F1 in another window";

  bool aboutShown = false;
  QTimer::singleShot(0, [&] {
    aboutShown = app->WindowOf(Window::Info)->isVisible();
    app->WindowOf(Window::Info)->reject();
  });
  QTest::mouseClick(help->findChild<QPushButton*>("btAbout"), Qt::LeftButton);
  EXPECT_TRUE(aboutShown);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// The program's start: the main window shows before any other window is built or any port
// opens; by the time the identity request goes out every window exists.
TEST_F(ApplicationTest, StartBuildsTheOtherWindowsAfterTheFirstPaintBeforeThePortsOpen) {
  WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  app = std::make_unique<Application>(state, backend, backend, SettingsFile(SettingsPath()),
                                      Application::OtherWindows::AfterFirstPaint);
  window = &app->Main();
  app->StartAfterFirstPaint();
  EXPECT_EQ(app->WindowOf(Window::System), nullptr);
  EXPECT_FALSE(window->MidiOutput().IsOpen());
  app->ShowPercSetEntry(0);  // a call before the windows exist is harmless

  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Sent().empty(); }, 3000)) << "the identity request after the paint";
  for (Window w : {Window::System, Window::Effect, Window::PercSet, Window::Info, Window::Mixer, Window::RndSound,
                   Window::Pad}) {
    EXPECT_NE(app->WindowOf(w), nullptr) << static_cast<int>(w);
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
