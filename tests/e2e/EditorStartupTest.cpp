// dazur's main window started against dazur-device over a real MIDI system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/Application.h"
#include "app/ErrorGuard.h"
#include "e2e/DeviceProcess.h"
#include "e2e/EditorOnJack.h"
#include "e2e/JackReceiver.h"
#include "editor/TfrmMain.h"
#include "midi/RtMidiBackend.h"

namespace dazur {
namespace {

using test::EditorOnJack;

TEST(EditorStartup, ShowsTheDevicesVersionAndEditsReachIt) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  QStringList errors;
  SetErrorShower([&](const QString& text) { errors << text; });
  const QString previous = QDir::currentPath();
  QDir::setCurrent(DAZUR_DATA_DIR);  // the shipped list files
  QTemporaryDir settingsDir;
  test::DeviceProcess device("dazur-e2e-ui-" + std::to_string(getpid()));
  ASSERT_TRUE(device.Ready());
  SettingsFile settings(std::filesystem::path(settingsDir.path().toStdString()) / "dazur.ini");
  settings.WriteSetting("MidiIn", device.OutPort());
  settings.WriteSetting("MidiOut", device.InPort());
  {
    auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-ui");
    TDeviceState state;
    Application app(state, backend, backend, settings);
    TfrmMain& window = app.Main();
    window.FormCreate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusBar()->PanelText(2) == "RomVers: 1.25"; }, 3000))
        << window.StatusBar()->PanelText(2).toStdString();

    window.SelectPart(kBass);
    widgets::TSlider* cutoff = window.Slider("slbCutoff");
    cutoff->SetPosition(99);
    QTest::keyClick(cutoff, Qt::Key_Right);
    // Read it back from the device: forget it here, then fetch the Bass sound.
    state.PartRecord(kBass)[12] = 0;
    window.btGetSoundClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[12] == 100; }, 3000));
    EXPECT_EQ(window.ValueLabel("slbCutoff")->text(), "100");
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  QDir::setCurrent(previous);
  SetErrorShower([](const QString&) {});
}

// Without a single GET, the sound panel shows the device's sounds, not placeholders; they are no
// edits and nothing was undone to get them.
TEST_F(EditorOnJack, TheWindowsShowTheDevicesSoundsWithoutAGet) {
  test::DeviceProcess device("dazur-e2e-sync-" + std::to_string(getpid()));
  ASSERT_TRUE(device.Ready());
  TfrmMain& window = Start(device.OutPort(), device.InPort(), "dazur-e2e-sync");
  // The simulated device's factory sounds: cutoff open, level 100.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.ValueLabel("slbCutoff")->text() == "127"; }, 5000))
      << window.ValueLabel("slbCutoff")->text().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[12] == 127; }, 5000));
  window.SelectPart(kBass);
  EXPECT_EQ(window.ValueLabel("slbCutoff")->text(), "127");
  EXPECT_EQ(window.Edits().history().Size(), 0u);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
