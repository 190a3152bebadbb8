// dazur's main window when its JACK server is killed and started again under it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>

#include "app/Application.h"
#include "app/ErrorGuard.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "e2e/JackServerProcess.h"
#include "editor/TfrmMain.h"
#include "midi/RtMidiBackend.h"

namespace dazur {
namespace {

TEST(LinkLoss, AKilledServerIsShownAndTheWindowReconnectsWhenItIsBack) {
  // Without a private server, killing it would take down the run's shared one, so the test is
  // skipped.
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  QStringList errors;
  // The shower captures the local list by reference: it is replaced by a no-op at the end, before
  // the list goes out of scope.
  SetErrorShower([&](const QString& text) { errors << text; });
  const QString previous = QDir::currentPath();
  QDir::setCurrent(DAZUR_DATA_DIR);
  const std::string tag = std::to_string(getpid());
  // The constructor points JACK_DEFAULT_SERVER at this server, so the device and the editor's
  // backend, created after it, open their clients here and not on the run's shared server; the
  // destructor restores the old value.
  test::JackServerProcess server("dazur-e2e-lost-" + tag);
  ASSERT_TRUE(server.Start());
  // Held by pointer so it can be destroyed before the server restarts and made again under the
  // same name, which keeps the port names in the settings valid.
  auto device = std::make_unique<test::DeviceProcess>("dazur-e2e-lost-dev-" + tag);
  ASSERT_TRUE(device->Ready());
  QTemporaryDir settingsDir;
  // A fresh settings file in a temporary folder names the device's ports, so the window opens them
  // at its start.
  SettingsFile settings(std::filesystem::path(settingsDir.path().toStdString()) / "dazur.ini");
  settings.WriteSetting("MidiIn", device->OutPort());
  settings.WriteSetting("MidiOut", device->InPort());
  {
    auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-lost");
    TDeviceState state;
    Application app(state, backend, backend, settings);
    // The device comes back as it started: with the editor's values, nothing to choose.
    int asked = 0;
    app.ChooseOnReconnect = [&] { return ++asked, true; };
    TfrmMain& window = app.Main();
    window.FormCreate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.StatusBar()->PanelText(2) == "RomVers: 1.25"; }, 3000));
    auto* linkPanel = window.StatusBar()->findChild<QLabel*>("StatusPanel3");

    server.Kill();
    // The link panel's accessible name is the output port plus " getrennt" once the loss is seen;
    // its text is printed if the wait fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return linkPanel->accessibleName() == QString::fromStdString(device->InPort() + " getrennt"); }, 3000))
        << linkPanel->accessibleName().toStdString();
    const auto start = std::chrono::steady_clock::now();
    // An edit on a lost link must return at once instead of blocking on the killed server; the 500
    // ms bound measures that.
    window.SelectPart(kBass);
    QTest::keyClick(window.Slider("slbCutoff"), Qt::Key_Right);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "nothing waits on the dead server";
    // Exactly one error box: the loss is reported once, not once per edit.
    EXPECT_EQ(errors, QStringList{"Das MIDI-Gerät ist nicht mehr verbunden."});
    // The editor's Bass record keeps 0 in byte 12 after the key press.
    EXPECT_EQ(state.PartRecord(kBass)[12], 0);

    // The old device process goes first; a new one starts only after the server is back.
    device.reset();
    // The panel is reset by hand, so the later wait on "RomVers: 1.25" can only pass through a new
    // identity exchange after the reconnect.
    window.ShowRomVersion("RomVers: ?.???");
    ASSERT_TRUE(server.Start());
    device = std::make_unique<test::DeviceProcess>("dazur-e2e-lost-dev-" + tag);
    ASSERT_TRUE(device->Ready());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusBar()->PanelText(3) == "Wieder verbunden"; }, 5000))
        << linkPanel->accessibleName().toStdString();
    EXPECT_FALSE(window.MidiOutput().IsLost());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.StatusBar()->PanelText(2) == "RomVers: 1.25"; }, 3000))
        << "the identity is asked for again";

    // Both directions work again: an edit, read back from the device.
    window.Slider("slbCutoff")->SetPosition(99);
    // From position 99, Right makes 100, a value the device cannot already hold from before.
    QTest::keyClick(window.Slider("slbCutoff"), Qt::Key_Right);
    // Cleared here, so only a dump from the device can set it to 100 again.
    state.PartRecord(kBass)[12] = 0;
    window.btGetSoundClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[12] == 100; }, 3000));
    // The reconnect never asked which values to keep.
    EXPECT_EQ(asked, 0);
  }
  // Still the single loss message: neither the reconnect nor the teardown added one.
  EXPECT_EQ(errors.size(), 1) << errors.join("; ").toStdString();
  QDir::setCurrent(previous);
  SetErrorShower([](const QString&) {});
}

// Started before its device: the ports are waited for, and once the device is there the editor
// connects, asks who it is and fetches its values, with no setup and no restart.
TEST(LinkLoss, ADeviceStartedAfterTheEditorIsConnectedBySelf) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  QStringList errors;
  SetErrorShower([&](const QString& text) { errors << text; });
  const QString previous = QDir::currentPath();
  QDir::setCurrent(DAZUR_DATA_DIR);
  const std::string name = "dazur-e2e-later-" + std::to_string(getpid());
  QTemporaryDir settingsDir;
  SettingsFile settings(std::filesystem::path(settingsDir.path().toStdString()) / "dazur.ini");
  // Port names built from the name the device process below will use; neither port exists yet.
  settings.WriteSetting("MidiIn", name + " out:midi");
  settings.WriteSetting("MidiOut", name + " in:midi");
  {
    auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-later");
    TDeviceState state;
    Application app(state, backend, backend, settings);
    TfrmMain& window = app.Main();
    window.FormCreate();
    // Right after the start, the status bar names the output port it waits for.
    EXPECT_EQ(window.StatusBar()->PanelText(3), QString::fromStdString("Warte auf " + name + " in:midi"));

    test::DeviceProcess device(name);
    ASSERT_TRUE(device.Ready());
    // Longer than elsewhere, since the wait includes the device process starting and the editor
    // noticing its ports.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.StatusBar()->PanelText(2) == "RomVers: 1.25"; }, 6000))
        << window.StatusBar()->PanelText(3).toStdString();
    // An empty text means no value of the editor is still unknown, so the fetch after the connect
    // finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.Main().Edits().UnknownText().empty(); }, 5000))
        << "the values are fetched: " << app.Main().Edits().UnknownText();
  }
  // One error is allowed, for the ports missing at the start; a second would mean the late device
  // caused one.
  EXPECT_LE(errors.size(), 1) << "at most the start's word on the missing ports: " << errors.join("; ").toStdString();
  QDir::setCurrent(previous);
  SetErrorShower([](const QString&) {});
}

}  // namespace
}  // namespace dazur
