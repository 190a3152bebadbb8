// Tab reaches every control of every window, each once, in reading order: column by column in the
// main window, row by row across the system switches, each effect unit's type before its sliders.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <algorithm>

#include "support/MainWindowFixture.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {
namespace {

class TabOrderTest : public test::MainWindowFixture {};

// The names of the controls Tab visits from the window itself, until the chain comes round.
QStringList TabChain(QWidget* window) {
  QStringList chain;
  QWidget* w = window;
  for (int guard = 0; guard < 1000; ++guard) {
    w = w->nextInFocusChain();
    if (w == window) break;
    if (w->window() != window) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()) chain << w->objectName();
  }
  return chain;
}

bool Operable(QWidget* w) {
  return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<widgets::TSlider*>(w) ||
         qobject_cast<QAbstractItemView*>(w);
}

TEST_F(TabOrderTest, EveryControlIsReachedOnceInReadingOrder) {
  WriteList("Controller", 2);
  TfrmMain& w = Open(true);
  w.show();
  struct Case {
    QWidget* window;
    QStringList order;  // as read; the chain must hold these in this order
  };
  const Case cases[] = {
      {&w,
       {"btOpen", "btSave", "btSystem", "btKick", "btBass", "btGetSound", "cmbSound", "slbLevel", "slbDynVCF",
        "rdbVCAGateOn", "rdbVCAGateOff", "btAllNotesOff", "btPlayNote", "btStopNote", "slbAttack", "slbRelease",
        "slbMixLevel", "slbMixPan", "btSine", "btRandom", "slbLFORate", "slbLFOADSR", "slbFilterDrive", "slbReso"}},
      {app->WindowOf(Window::System),
       {"rdbLocalOn", "rdbSyncOff", "rdbPrgChgInOn", "rdbParaCtrlInOff", "rdbMidiClockOn", "rdbPrgChgOutOn",
        "rdbMetroOff", "btnGet", "btnOK"}},
      {app->WindowOf(Window::Effect),
       {"cmbFx1", "slbFx1Level", "slbFx1Time", "cmbFx2", "slbFx2Level", "slbFx2Depth", "slbEq1Gain", "slbEq2Freq",
        "btnGet", "btnOK"}},
      {app->WindowOf(Window::RndSound),
       {"chkWave", "chkDynamic", "chkAttack", "chkMixPanning", "chkFilterDrive", "chkVCAGate", "chkLFORate",
        "chkLFOWave", "btnOK", "btnClose"}},
      {app->WindowOf(Window::PercSet), {"btOpen", "slbPercSet", "chbAutoGet", "btC", "btB", "slbLevel", "lstInstr", "btGet", "btOK"}},
      {app->WindowOf(Window::Mixer), {"slbVolKick", "slbPanKick", "slbVolSnare", "slbPanBass"}},
      {app->WindowOf(Window::Pad), {"cmbControllY", "cmbControllX"}},
      {app->WindowOf(Window::History), {"lstHistory", "btnOK"}},
      {app->WindowOf(Window::Help), {"txtGuide", "btAbout", "btnOK"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.window, nullptr);
    const QStringList chain = TabChain(c.window);
    const std::string name = c.window->objectName().toStdString();
    for (const QString& control : chain) EXPECT_EQ(chain.count(control), 1) << name << ": " << control.toStdString();
    // Every control a user can operate is on the chain.
    for (QWidget* child : c.window->findChildren<QWidget*>()) {
      if (!Operable(child) || !child->isVisibleTo(c.window) || !child->isEnabled()) continue;
      EXPECT_TRUE(chain.contains(child->objectName())) << name << ": Tab never reaches " << child->objectName().toStdString();
    }
    QStringList read;
    for (const QString& control : chain) {
      if (c.order.contains(control)) read << control;
    }
    EXPECT_EQ(read, c.order) << name << " reads " << read.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace dazur
