// The device search of the MIDI setup and the MIDI monitor in the whole editor, against
// dazur-device on the private JACK server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include "e2e/DeviceProcess.h"
#include "e2e/EditorOnJack.h"
#include "editor/TfrmMain.h"
#include "monitor/TfrmMonitor.h"
#include "settings/TfrmMidi.h"
#include "settings/TfrmSystem.h"

namespace dazur {
namespace {

class MonitorAndSearchE2e : public test::EditorWithDevice {
 protected:
  MonitorAndSearchE2e() : EditorWithDevice("dazur-e2e-watched") {}
  TfrmMain& Start(const std::string& in, const std::string& out) {
    TfrmMain& w = EditorOnJack::Start(in, out, "dazur-e2e-watcher");
    w.show();
    return w;
  }
};

TEST_F(MonitorAndSearchE2e, GeraetSuchenFindsDazurDeviceAndOkConnectsToIt) {
  TfrmMain& w = Start("None", "None");
  w.ClosePorts();  // as the toolbar button does first
  TfrmMidi setup(w);
  setup.show();
  QTest::mouseClick(setup.btSearch, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !setup.Searching(); }, 20'000));
  EXPECT_EQ(setup.cmbMidiIn->currentText().toStdString(), device->OutPort());
  EXPECT_EQ(setup.cmbMidiOut->currentText().toStdString(), device->InPort());
  EXPECT_EQ(setup.lblSearch->text(), "1 Gerät gefunden.");
  QTest::mouseClick(setup.findChild<QPushButton*>("btMidiOk"), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000)) << "the device answers the editor";
}

TEST_F(MonitorAndSearchE2e, TheMonitorShowsEditsRequestsAndTheDevicesReplies) {
  TfrmMain& w = Start(device->OutPort(), device->InPort());
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000));
  // The windows filled with the device's values first (Bass is fetched last): its requests are
  // not what this test watches.
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[12] == 127 && !app->Transfers().Syncing(); }, 3000));
  QTest::mouseClick(w.findChild<QToolButton*>("btMonitor"), Qt::LeftButton);
  auto& monitor = WindowOf<monitor::TfrmMonitor>(Window::Monitor);
  ASSERT_TRUE(monitor.isVisible());

  QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_End);
  w.btGetSoundClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.Model().rowCount() >= 3; }, 3000));
  WindowOf<TfrmSystem>(Window::System).btnGetClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.Model().rowCount() >= 5; }, 3000));
  std::vector<std::string> meanings;
  for (int row = 0; row < monitor.Model().rowCount(); ++row) {
    meanings.push_back(monitor::MonitorModel::Meaning(monitor.Model().At(row)).toStdString());
  }
  // After the system dump, the switches the window turns to show it send their values: rows of
  // their own, whatever they are.
  ASSERT_GE(meanings.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(meanings.begin(), meanings.begin() + 5),
            (std::vector<std::string>{"Kick Cutoff = 127", "Anfrage Sound Kick", "Sound-Dump Kick (48 Bytes)",
                                      "Anfrage System", "System-Dump (18 Bytes)"}));
  for (std::size_t i = 5; i < meanings.size(); ++i) EXPECT_EQ(meanings[i].rfind("System ", 0), 0u) << meanings[i];
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "127") << "the dump the monitor saw was taken";
}

}  // namespace
}  // namespace dazur
