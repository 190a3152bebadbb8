// The Free Pad inside the whole application: what a press, a drag and a release send and show.
#include "pad/TfrmPad.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

class TfrmPadTest : public test::MainWindowFixture {
 protected:
  TfrmPad& Pad() const { return *static_cast<TfrmPad*>(app->WindowOf(Window::Pad)); }
  QComboBox* List(const char* name) const { return Pad().findChild<QComboBox*>(name); }
  QString Label(const char* name) const { return Pad().findChild<QLabel*>(name)->text(); }
  // Entries that name no controller number: the rule by position holds.
  TfrmMain& Start(bool withControllerList = true) {
    if (withControllerList) WriteLines("Controller", {"Erster", "Zweiter", "Dritter", "Vierter"});
    TfrmMain& w = OpenConnected();
    w.show();
    return w;
  }
  void OpenPad() {
    QTest::mouseClick(Find<QToolButton>("btFreePad"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Pad()));
  }
  static void Activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void Choose(const char* list, int entry) {
    for (int step = 0; step <= entry; ++step) QTest::keyClick(List(list), Qt::Key_Down);
    ASSERT_EQ(List(list)->currentIndex(), entry);
  }
  static void WriteLines(const char* name, std::initializer_list<std::string> lines) {
    std::ofstream out(name);
    for (const std::string& line : lines) out << line << '\n';
  }
  static Bytes Cc(std::uint8_t status, std::uint8_t controller, std::uint8_t value) {
    return {status, controller, value};
  }
  // QTest moves the cursor for a move without a button, which the offscreen platform ignores.
  static void Hover(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  std::vector<Bytes> SentAfter(const std::function<void()>& action) {
    backend->ClearSent();
    action();
    return Sent();
  }
};

TEST_F(TfrmPadTest, PressDragAndReleaseSendAndShowThePosition) {
  TfrmMain& w = Start();
  w.SelectPart(kSnare);
  OpenPad();
  EXPECT_EQ(List("cmbControllX")->count(), 4);
  EXPECT_EQ(List("cmbControllX")->currentIndex(), -1) << "nothing chosen yet";
  Choose("cmbControllX", 0);
  Choose("cmbControllY", 1);
  TPadImage* pad = Pad().imgPad();

  EXPECT_EQ(SentAfter([&] { QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(10, 100)); }),
            (std::vector{Cc(0xB1, 0x10, 0x0A), Cc(0xB1, 0x11, 0x64)}));
  EXPECT_EQ(Label("lblAktXWert"), "10");
  EXPECT_EQ(Label("lblAktYWert"), "100");
  EXPECT_EQ(pad->Picture().pixelColor(10, 100), QColor(Qt::black)) << "the disc at the point";
  EXPECT_EQ(pad->Picture().pixelColor(64, 64), QColor(Qt::white)) << "the centre point cleared";

  // Held, the pad follows the mouse one pixel past its edge, and no further.
  EXPECT_EQ(SentAfter([&] { QTest::mouseMove(pad, QPoint(127, 50)); }),
            (std::vector{Cc(0xB1, 0x10, 127), Cc(0xB1, 0x11, 50)}));
  EXPECT_EQ(SentAfter([&] { QTest::mouseMove(pad, QPoint(128, 50)); }), std::vector<Bytes>{});
  EXPECT_EQ(Label("lblXWert"), "127") << "labels keep the last accepted point";
  EXPECT_EQ(Label("lblAktXWert"), "127");

  EXPECT_EQ(SentAfter([&] { QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(-5, 140)); }),
            std::vector<Bytes>{});
  EXPECT_EQ(Label("lblAktXWert"), "-5") << "the release point, wherever it is";
  EXPECT_EQ(Label("lblAktYWert"), "140");

  EXPECT_EQ(SentAfter([&] { Hover(pad, QPoint(20, 30)); }), std::vector<Bytes>{})
      << "no button, nothing sent";
  EXPECT_EQ(Label("lblXWert"), "20");
  EXPECT_EQ(Label("lblYWert"), "30");
  EXPECT_EQ(Label("lblAktXWert"), "-5");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// An axis without a controller sends nothing (controller 0 is Bank Select), and every press goes
// out on the channel of the part being edited now, activated or not.
TEST_F(TfrmPadTest, OnlyChosenAxesSendAndEachPressTakesTheCurrentPartsChannel) {
  TfrmMain& w = Start();
  OpenPad();
  TPadImage* pad = Pad().imgPad();
  EXPECT_EQ(pad->Picture().pixelColor(64, 64), QColor(Qt::black)) << "the centre point of the first activation";
  EXPECT_EQ(SentAfter([&] { QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(0, 126)); }), std::vector<Bytes>{});
  EXPECT_EQ(Label("lblAktYWert"), "126") << "the pad still shows where it was pressed";
  Choose("cmbControllY", 1);
  EXPECT_EQ(SentAfter([&] { QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(3, 4)); }),
            (std::vector<Bytes>{Cc(0xB0, 0x11, 4)}));
  Choose("cmbControllX", 2);  // a third entry names no controller
  EXPECT_EQ(SentAfter([&] { QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(3, 4)); }),
            (std::vector<Bytes>{Cc(0xB0, 0x11, 4)}));
  w.SelectPart(kBass);  // the pad was not activated since
  EXPECT_EQ(SentAfter([&] { QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(3, 4)); }),
            (std::vector<Bytes>{Cc(0xB4, 0x11, 4)}));
}

// The shipped list names its controllers, 16 to 19: the third and fourth entries play the ones
// they name, as the first two do.
TEST_F(TfrmPadTest, TheShippedListsThirdAndFourthEntriesPlayTheControllersTheyName) {
  std::filesystem::copy_file(DAZUR_DATA_DIR "/Controller", "Controller");
  TfrmMain& w = Start(false);
  w.SelectPart(kHihat);
  OpenPad();
  ASSERT_EQ(List("cmbControllX")->count(), 4);
  ASSERT_EQ(List("cmbControllX")->itemText(2), "Controller 18");
  ASSERT_EQ(List("cmbControllY")->itemText(3), "Controller 19");
  Choose("cmbControllX", 2);
  Choose("cmbControllY", 3);
  TPadImage* pad = Pad().imgPad();
  EXPECT_EQ(SentAfter([&] { QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(30, 40)); }),
            (std::vector{Cc(0xB2, 18, 30), Cc(0xB2, 19, 40)}));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A send that fails while the button is held opens an error box, which takes the release. The
// pad must not go on playing when the mouse merely moves over it afterwards.
TEST_F(TfrmPadTest, AReleaseTakenByAnErrorBoxEndsThePlaying) {
  Start();
  OpenPad();
  Choose("cmbControllX", 0);
  Choose("cmbControllY", 1);
  TPadImage* pad = Pad().imgPad();
  CloseOutput();
  int boxes = 0;
  SetErrorShower([&](const QString& text) {
    ++boxes;
    errors << text;
    // A real modal box: the user lets go of the button over it, and closes it.
    QMessageBox box(QMessageBox::Critical, "dazur", text, QMessageBox::Ok);
    QTimer::singleShot(0, &box, [&] {
      QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(5, 5));
      box.accept();
    });
    box.exec();
  });
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(boxes, 1);
  for (int x = 21; x < 40; ++x) Hover(pad, QPoint(x, 20));
  EXPECT_EQ(boxes, 1) << "moves without a button play nothing, and open no box";
  EXPECT_FALSE(Pad().Pad().PadButtonDown);
  window->MidiOutput().OpenPort();
  EXPECT_EQ(SentAfter([&] { Hover(pad, QPoint(50, 50)); }), std::vector<Bytes>{});
  EXPECT_EQ(Label("lblXWert"), "50") << "the position labels still follow the mouse";
}

TEST_F(TfrmPadTest, AMissingControllerListIsReportedOncePerOpening) {
  TfrmMain& w = Start(false);
  OpenPad();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors[0], QString::fromUtf8("Datei Controller kann nicht geöffnet werden."));
  Activate(&w);
  Activate(&Pad());
  EXPECT_EQ(errors.size(), 1) << "not again at each activation";
  EXPECT_EQ(SentAfter([&] { QTest::mouseClick(Pad().imgPad(), Qt::LeftButton, {}, QPoint(5, 6)); }),
            std::vector<Bytes>{})
      << "no controller to play";
  EXPECT_EQ(Label("lblAktXWert"), "5") << "the pad still follows the mouse";

  QTest::mouseClick(Pad().btExit, Qt::LeftButton);
  ASSERT_FALSE(Pad().isVisible());
  Activate(&w);
  OpenPad();
  EXPECT_EQ(errors.size(), 2) << "a new opening reports it again";

  WriteList("Controller", 3);
  Activate(&w);
  Activate(&Pad());
  EXPECT_EQ(List("cmbControllX")->count(), 3);
  EXPECT_EQ(List("cmbControllY")->count(), 3);
  EXPECT_EQ(errors.size(), 2);
}

}  // namespace
}  // namespace dazur
