// The percussion set window against dazur-device over JACK: a fetched set is shown, an edit and
// a loaded file reach the device's memory (read back with another GET).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/Application.h"
#include "app/ErrorGuard.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "editor/SoundFiles.h"
#include "editor/TfrmMain.h"
#include "midi/RtMidiBackend.h"
#include "settings/TfrmPercSet.h"

namespace dazur {
namespace {

TEST(PercSetEndToEnd, GetShowsTheDevicesSetAndEditsAndFilesReachIt) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  QStringList errors;
  SetErrorShower([&](const QString& text) { errors << text; });
  const QString previous = QDir::currentPath();
  QDir::setCurrent(DAZUR_DATA_DIR);  // the shipped list files
  QTemporaryDir work;
  test::DeviceProcess device("dazur-e2e-perc-" + std::to_string(getpid()));
  ASSERT_TRUE(device.Ready());
  SettingsFile settings(std::filesystem::path(work.path().toStdString()) / "dazur.ini");
  settings.WriteSetting("MidiIn", device.OutPort());
  settings.WriteSetting("MidiOut", device.InPort());
  {
    auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-perc");
    TDeviceState state;
    Application app(state, backend, backend, settings);
    TfrmMain& main = app.Main();
    main.FormCreate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000));
    // The window is created by the application; the cast gives access to its percussion-set
    // members.
    auto& window = *static_cast<TfrmPercSet*>(app.WindowOf(Window::PercSet));
    // Byte 3 of the percussion record is set to 7, the set whose values the next block expects.
    state.PartRecord(kPercussion)[3] = 7;
    window.show();
    auto* get = window.findChild<QPushButton*>("btGet");
    auto* level = window.ValueLabel("slbLevel");
    // The table is emptied and the current note redrawn before GET, so a label showing the
    // expected value can only come from the new dump and not from what was shown before.
    auto fetch = [&] {
      state.PercSetTable = {};
      window.ShowPercSetEntry(state.CurNote);
      QTest::mouseClick(get, Qt::LeftButton);
    };

    // The device's set 7: note F plays instrument 5 at level 100.
    QTest::mouseClick(window.findChild<QPushButton*>("btF"), Qt::LeftButton);
    fetch();
    // A wait rather than a check: the dump arrives asynchronously over JACK.
    EXPECT_TRUE(QTest::qWaitFor([&] { return level->text() == "100"; }, 3000)) << level->text().toStdString();
    EXPECT_EQ(window.findChild<QLabel*>("lblInstrument")->text(), "Perc 06");
    EXPECT_EQ(window.ValueLabel("slbPanning")->text(), "CEN");

    // An edit changes the device's memory.
    QTest::keyClick(window.Slider("slbLevel"), Qt::Key_Left);
    fetch();
    EXPECT_TRUE(QTest::qWaitFor([&] { return level->text() == "99"; }, 3000)) << level->text().toStdString();

    // A loaded file reaches it too.
    PercSet file{};
    // Every slot gets the same values except one byte, which counts up from 3 with the slot, so
    // the slots differ from one another and from the device's set.
    for (std::size_t slot = 0; slot < file.size(); ++slot) file[slot] = {0, 3, 3, static_cast<std::uint8_t>(3 + slot), 0, 4, 0, 1, 0, 2, 3, 8};
    const QString path = work.filePath("set.dzr");
    WritePercSetFile(path.toStdString(), file);
    // The file dialog is replaced so that Open returns the written file without user input.
    main.FileDialogs().RunDialog = [&](QFileDialog&) { return path; };
    QTest::mouseClick(window.findChild<QToolButton*>("btOpen"), Qt::LeftButton);
    fetch();  // note C is down after the load
    EXPECT_TRUE(QTest::qWaitFor([&] { return level->text() == "51"; }, 3000)) << level->text().toStdString();
    EXPECT_EQ(window.findChild<QLabel*>("lblInstrument")->text(), "Perc 04");
    EXPECT_EQ(window.ValueLabel("slbPanning")->text(), "L60");
    EXPECT_EQ(window.ValueLabel("slbTune")->text(), "-8");
    // Hidden inside the block, while the application that owns it still exists.
    window.hide();
  }
  // Checked after the application is gone, so errors raised at teardown count too.
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  QDir::setCurrent(previous);
  SetErrorShower([](const QString&) {});
}

}  // namespace
}  // namespace dazur
