// Backup and restore as the user runs them from the main window, against the built-in simulated
// device: the file holds the device's memory, the editor shows it, and a restore puts it back.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <optional>
#include <tuple>

#include "app/Application.h"
#include "app/ErrorGuard.h"
#include "backup/SyxFile.h"
#include "device/SimulatorLink.h"
#include "editor/TfrmMain.h"
#include "library/LibraryItem.h"
#include "midi/VirtualMidiBackend.h"

namespace dazur {
namespace {

// The application runs on the virtual backend, and a SimulatorLink answers as the device on the
// same ports.
class DeviceTransfersTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorShower([this](const QString& text) { errors << text; });
    SettingsFile settings(std::filesystem::path(folder.path().toStdString()) / "dazur.ini");
    settings.WriteSetting("MidiIn", device::kSimulatorName);
    settings.WriteSetting("MidiOut", device::kSimulatorName);
    // A zero pause lets restores go out unpaced; the settings test checks the default pause
    // instead.
    settings.WriteSetting("SendPause", "0");
    app = std::make_unique<Application>(state, backend, backend, settings);
    app->Main().FormCreate();
    // The identity reply replaces the placeholder ROM version; the clicks must not come before the
    // device is known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion != "?.???"; }, 2000));
    errors.clear();  // no list files here: not what these tests are about
  }
  // The shower captures this fixture, so it is replaced once the application is gone.
  void TearDown() override {
    app.reset();
    SetErrorShower([](const QString&) {});
  }
  // Every file dialog returns this path and every overwrite is confirmed, so backup and restore
  // run without user input.
  void Answer(const std::string& file) {
    app->Main().FileDialogs().RunDialog = [file](QFileDialog&) { return QString::fromStdString(file); };
    app->Main().FileDialogs().ConfirmReplace = [](const QString&, const QString&) { return true; };
  }
  void Click(const char* button) {
    QTest::mouseClick(app->Main().findChild<QToolButton*>(button), Qt::LeftButton);
  }
  using SimulatedMemory = std::tuple<decltype(device::SimulatedDevice::system), decltype(device::SimulatedDevice::effects),
                                     decltype(device::SimulatedDevice::parts), decltype(device::SimulatedDevice::percSets)>;
  // Copies the four memory areas under the link's mutex, the same lock every write by the test
  // takes; the tuples compare element by element.
  SimulatedMemory Memory() {
    std::lock_guard lock(link.Mutex());
    auto& d = link.Device();
    return {d.system, d.effects, d.parts, d.percSets};
  }

  QTemporaryDir folder;
  std::shared_ptr<midi::VirtualMidiBackend> backend = std::make_shared<midi::VirtualMidiBackend>();
  device::SimulatorLink link{backend};
  TDeviceState state;
  std::unique_ptr<Application> app;
  QStringList errors;
};

TEST_F(DeviceTransfersTest, ABackupHoldsTheDevicesMemoryAndARestorePutsItBack) {
  {
    std::lock_guard lock(link.Mutex());
    link.Device().parts[kBass - 1][0x0B] = 33;  // cutoff
    link.Device().effects[0x0A] = 99;           // FX1 level
    link.Device().system[8] = 1;                // metronome
    link.Device().percSets[7][4][1] = 55;       // set 7, note E, level
  }
  const SimulatedMemory before = Memory();
  const std::string file = folder.filePath("all.syx").toStdString();
  Answer(file);
  Click("btBackup");
  ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  const backup::SyxContents contents = backup::ReadSyxFile(file);
  // A full backup is 268 messages, the same count a full restore expects.
  EXPECT_EQ(contents.messages.size(), 268u);
  // Sound parameter 0x0B sits at record byte 12 (0x0B + 1), and effects[0x0A] sits at
  // EffectBlock[1] (0x0A − 0x09).
  EXPECT_EQ(contents.backup.sounds[kBass - 1]->at(0x0B), 33);
  // The editor now shows the device's truth.
  EXPECT_EQ(state.PartRecord(kBass)[12], 33);
  EXPECT_EQ(state.EffectBlock[1], 99);
  EXPECT_EQ(state.SystemBlock[8], 1);
  EXPECT_EQ(app->Main().Edits().history().Size(), 0u) << "a backup is no edit";

  // An edit in the editor, everything changed on the device, then the file restored: the memory
  // is what it was.
  app->Main().Edits().SetSoundParameter(kBass, 0x0B, 12, 50);
  {
    // Every value now differs from the backup, so matching memory after the restore can only come
    // from the file.
    std::lock_guard lock(link.Mutex());
    link.Device().parts[kBass - 1][0x0B] = 1;
    link.Device().effects[0x0A] = 2;
    link.Device().system[8] = 0;
    link.Device().percSets[7][4][1] = 3;
  }
  QString asked;
  // Records the question and answers yes, so the text can be checked.
  app->Transfers().Confirm = [&](const QString& question) {
    asked = question;
    return true;
  };
  Click("btRestore");
  // The restore goes out through the event loop, so the test waits for the device to match the
  // snapshot.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Memory() == before; }, 3000)) << "the device holds the backup again";
  EXPECT_EQ(asked, "Alle Einstellungen des Geräts werden überschrieben. Fortfahren?");
  EXPECT_EQ(app->Main().StatusBar()->PanelText(3), "Gerät wiederhergestellt");

  // The restore is one entry: its undo gives back what the editor knew before it, the edit.
  const auto& history = app->Main().Edits().history();
  // The user's edit to 50 comes first, then the restore as a single entry.
  ASSERT_EQ(history.Size(), 2u);
  EXPECT_EQ(EntryName(history.At(1)), "Gerät wiederhergestellt");
  EXPECT_EQ(state.PartRecord(kBass)[12], 33);
  app->Main().btUndoClick();
  // Undoing the restore brings back the edit the editor held before it, and sends that value to
  // the device.
  EXPECT_EQ(state.PartRecord(kBass)[12], 50);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard lock(link.Mutex());
        return link.Device().parts[kBass - 1][0x0B] == 50;
      },
      2000));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(DeviceTransfersTest, APortThatDiesMidBackupKeepsWhatArrivedAsksAndCallsItPartial) {
  // The device answers twelve requests, then goes away with its ports.
  int answered = 0;
  // Replaces the link's receiver: it answers the way the device does until twelve requests have
  // had replies.
  backend->SetReceiver([&](int, const std::uint8_t* bytes, std::size_t length) {
    std::vector<device::Message> replies;
    {
      std::lock_guard lock(link.Mutex());
      // Once twelve requests are answered, later requests get no reply at all.
      if (answered == 12) return;
      replies = link.Device().Receive(bytes, length);
    }
    // Only requests that produced a reply count toward the twelve.
    answered += replies.empty() ? 0 : 1;
    for (const device::Message& reply : replies) backend->Inject(0, reply);
    if (answered == 12) {
      // The unplug is queued so that it runs after this callback and its injected replies.
      QMetaObject::invokeMethod(qApp, [this] { backend->Unplug(device::kSimulatorName); }, Qt::QueuedConnection);
    }
  });
  const std::string file = folder.filePath("partial.syx").toStdString();
  Answer(file);
  QString asked;
  app->Transfers().Confirm = [&](const QString& question) {
    asked = question;
    return true;
  };
  Click("btBackup");

  // The question lists each missing part on its own indented line, from PercSet 5 to PercSet 19.
  EXPECT_TRUE(asked.startsWith("Nicht alles kam vom Gerät. Der MIDI-Port meldet: ")) << asked.toStdString();
  EXPECT_TRUE(asked.contains("\n  PercSet 5\n")) << asked.toStdString();
  EXPECT_TRUE(asked.endsWith("PercSet 19\n\nDas Übrige trotzdem speichern?")) << asked.toStdString();
  const backup::DeviceBackup kept = backup::ReadSyxFile(file).backup;
  EXPECT_TRUE(kept.System() && kept.Effects() && kept.sounds[kBass - 1] && kept.WholePercSet(4));
  EXPECT_FALSE(kept.WholePercSet(5));
  // 12 of the 27 requests were answered.
  EXPECT_EQ(app->Main().StatusBar()->PanelText(3), "Teilweise gesichert: 12 von 27");

  // The library keeps it marked, saying what it lacks.
  library::Library& store = app->Library().Store();
  const library::Selection all = store.Select({.filter = library::Filter::Backups});
  std::optional<library::Entry> entry;
  // The backup is found among the library's backups by the file it came from.
  for (const library::Entry& e : store.Rows(all, 0, 1000)) {
    if (e.source == file) entry = e;
  }
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->tags, "unvollständig");
  const std::vector<std::string> missing = library::MissingOf(store.Content(entry->id));
  // 27 − 12 = 15 missing parts, PercSet 5 through PercSet 19.
  ASSERT_EQ(missing.size(), 15u);
  EXPECT_EQ(missing.front(), "PercSet 5");
}

TEST_F(DeviceTransfersTest, SettingsTheProgramCannotUseAreSaidOnceAtTheStartAndTheDefaultsHold) {
  // The application is rebuilt on the same dazur.ini, so that it reads the bad values at startup.
  app.reset();
  SettingsFile settings(std::filesystem::path(folder.path().toStdString()) / "dazur.ini");
  // Neither value is accepted: the pause is given as "1e3", and the switch as a word that is no
  // switch.
  settings.WriteSetting("SendPause", "1e3");
  settings.WriteSetting("AutoSync", "vielleicht");
  {
    std::lock_guard lock(link.Mutex());
    // The device's metronome being on proves the sync still ran under the unreadable AutoSync.
    link.Device().system[8] = 1;  // metronome: the editor's placeholder has it off
  }
  app = std::make_unique<Application>(state, backend, backend, settings);
  app->Main().FormCreate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion != "?.???"; }, 2000));
  // AutoSync stays on: the device's values come without being asked for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.SystemBlock[8] == 1; }, 3000));
  const QStringList said = errors.filter("dazur.ini gilt nicht");
  // Both bad settings are reported in one message.
  ASSERT_EQ(said.size(), 1) << errors.join("; ").toStdString();
  EXPECT_TRUE(said[0].contains("SendPause=1e3 in dazur.ini gilt nicht")) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains("AutoSync=vielleicht in dazur.ini gilt nicht")) << said[0].toStdString();

  // Each restore paces its messages by the default, and says nothing more of the settings.
  backup::DeviceBackup three;
  // A small backup with a few values; at the default pause it takes at least two pauses to send.
  three.system[8] = 0;
  three.effects[1] = 0x21;
  three.effects[2] = 0x22;
  const std::string file = folder.filePath("three.syx").toStdString();
  backup::WriteSyxFile(file, three);
  Answer(file);
  app->Transfers().Confirm = [](const QString&) { return true; };
  // Two runs show that a later restore repeats nothing about the settings.
  for (int run = 0; run < 2; ++run) {
    const auto start = std::chrono::steady_clock::now();
    Click("btRestore");
    // The restore finishes before the click returns, so the time and the status bar can be checked
    // right away.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2 * kDefaultSendPause);
    EXPECT_EQ(app->Main().StatusBar()->PanelText(3), "Gerät wiederhergestellt");
  }
  EXPECT_EQ(errors.filter("dazur.ini gilt nicht").size(), 1) << errors.join("; ").toStdString();
}

TEST_F(DeviceTransfersTest, ABadFileIsRefusedWholeAndNothingIsSent) {
  const std::string file = folder.filePath("bad.syx").toStdString();
  // The length is given explicitly, since the bytes contain zeros that would end a C string.
  std::ofstream(file, std::ios::binary) << std::string("\xF0\x3F\x00\x25\x44\x00\x00\x08\x80\xF7", 10);
  Answer(file);
  bool asked = false;
  // The assignment yields true, so a question would be recorded and answered yes.
  app->Transfers().Confirm = [&](const QString&) { return asked = true; };
  backend->ClearSent();
  Click("btRestore");
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith("Ungültige SysEx-Datei: Byte 8")) << errors[0].toStdString();
  // The file is refused before any question is asked, and nothing reaches the port.
  EXPECT_FALSE(asked);
  EXPECT_TRUE(backend->Sent().empty());
}

}  // namespace
}  // namespace dazur
