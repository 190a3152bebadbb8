// Start-up from the settings file, the single-instance rule and the MIDI setup.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/SingleInstance.h"
#include "settings/TfrmMidi.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;
// The identity request, expected as the only message when both ports open at start.
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

class StartupTest : public test::MainWindowFixture {};

TEST_F(StartupTest, WithoutSettingsNothingOpensAndNothingIsSent) {
  TfrmMain& w = Open(true);
  EXPECT_EQ(w.StatusBar()->PanelText(0), "None");
  EXPECT_EQ(w.StatusBar()->PanelText(1), "None");
  // The ROM version stays unknown while no identity reply has come.
  EXPECT_EQ(w.StatusBar()->PanelText(2), "RomVers: ?.???");
  EXPECT_TRUE(backend->Sent().empty());
  EXPECT_FALSE(w.MidiOutput().IsOpen());
  EXPECT_FALSE(w.MidiInput().IsOpen());
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(StartupTest, SettingsDecideWhatOpens) {
  // Each row gives the settings text, which ports must be open, whether the identity request goes
  // out, the error boxes shown and the input name in the status bar.
  const struct {
    const char* what;
    const char* settings;
    bool outOpen, inOpen, identitySent;
    QStringList errorBoxes;
    const char* statusIn;
  } cases[] = {
      {"both", "[Settings]\nMidiIn=Device In\nMidiOut=Device\n", true, true, true, {}, "Device In"},
      {"only output", "[Settings]\nMidiOut=Device\n", true, false, false, {}, "None"},
      {"empty input key", "[Settings]\nMidiIn=\nMidiOut=Device\n", true, false, false, {}, "None"},
      {"absent output: the input opens all the same", "[Settings]\nMidiIn=Device In\nMidiOut=Gone\n", false, true,
       false, {"MIDI output Device Gone not installed."}, "Device In"},
      {"absent input", "[Settings]\nMidiIn=Lost\nMidiOut=Device\n", true, false, false,
       {"MIDI Input Device Lost not installed "}, "Lost"},
      {"both absent: both told in one box", "[Settings]\nMidiIn=Lost\nMidiOut=Gone\n", false, false, false,
       {"MIDI output Device Gone not installed.\nMIDI Input Device Lost not installed "}, "Lost"},
      {"other section", "[Other]\nMidiIn=Device In\nMidiOut=Device\n", false, false, false, {}, "None"},
  };
  // The row "absent input" shows "Lost" in the status bar even though that port failed: the names
  // read are shown whether or not they opened. When both ports are absent, one box shows the
  // output message first and the input message after it.
  for (const auto& c : cases) {
    errors.clear();
    backend->ClearSent();
    // Sent messages and error boxes are cleared for each row, so every row checks only what its
    // own start produced.
    WriteSettings(c.settings);
    TfrmMain& w = Open(true);
    EXPECT_EQ(w.MidiOutput().IsOpen(), c.outOpen) << c.what;
    EXPECT_EQ(w.MidiInput().IsOpen(), c.inOpen) << c.what;
    // The identity request goes out only in the row where both ports open.
    EXPECT_EQ(Sent() == std::vector<Bytes>{kIdentityRequest}, c.identitySent) << c.what;
    EXPECT_EQ(errors, c.errorBoxes) << c.what;
    EXPECT_EQ(w.StatusBar()->PanelText(0), c.statusIn) << c.what << ": the names read show, opened or not";
    // The window is destroyed, so the next row opens a fresh one that reads the new settings.
    app.reset();
  }
}

TEST_F(StartupTest, MidiSetupKeepsTheChoiceReopensAndAsksForTheIdentityOnce) {
  TfrmMain& w = Open(true);
  TfrmMidi setup(w);
  // Each list holds "None" ahead of the single device the backend offers.
  ASSERT_EQ(setup.cmbMidiIn->count(), 2);
  EXPECT_EQ(setup.cmbMidiIn->itemText(0), "None");
  EXPECT_EQ(setup.cmbMidiOut->itemText(1), "Device");
  setup.cmbMidiIn->setCurrentText("Device In");
  setup.cmbMidiOut->setCurrentText("Device");
  // Pressing OK stores both names, reopens both ports and sends the identity request exactly once.
  QTest::mouseClick(setup.findChild<QPushButton*>("btMidiOk"), Qt::LeftButton);
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  EXPECT_TRUE(w.MidiOutput().IsOpen());
  EXPECT_TRUE(w.MidiInput().IsOpen());
  EXPECT_EQ(Sent(), std::vector<Bytes>{kIdentityRequest});
  EXPECT_EQ(setup.result(), QDialog::Accepted);
}

TEST_F(StartupTest, MidiSetupWithAVanishedDeviceStaysOpenWithTheError) {
  TfrmMain& w = Open(true);
  TfrmMidi setup(w);
  // The backend's list changes after the dialog has filled its own, so "Device" can still be
  // chosen but no longer exists.
  backend->SetOutputNames({"Other"});
  setup.cmbMidiOut->setCurrentText("Device");
  QTest::mouseClick(setup.findChild<QPushButton*>("btMidiOk"), Qt::LeftButton);
  EXPECT_EQ(errors, QStringList{"MIDI output Device Device not installed."});
  // The dialog is not accepted, so the user can choose again.
  EXPECT_NE(setup.result(), QDialog::Accepted);
}

TEST_F(StartupTest, SecondInstanceIsRefusedAndAStaleLockIsNot) {
  const QString lock = QDir(folder.path()).filePath("dazur.lock");
  {
    SingleInstance first(lock);
    ASSERT_TRUE(first.Acquire());
    SingleInstance second(lock);
    // A second holder of the same lock file is refused while the first is alive.
    EXPECT_FALSE(second.Acquire());
    EXPECT_STREQ(kSecondInstanceText, "Das Programm kann nur einmalgestartet werden!");
  }
  // The lock goes with its holder; its file stays behind and blocks nothing.
  SingleInstance after(lock);
  EXPECT_TRUE(after.Acquire());
  // Nowhere to put a lock is no sign of another dazur.
  SingleInstance nowhere(QDir(folder.path()).filePath("missing/folder/dazur.lock"));
  // With no folder to hold the lock, Acquire gives true rather than blocking the start.
  EXPECT_TRUE(nowhere.Acquire());

  // A lock left by a process that is gone does not block the next start.
  const QString stale = QDir(folder.path()).filePath("stale.lock");
  {
    std::ofstream out(stale.toStdString());
    // A leftover lock file in the lock's format, from a process that no longer runs.
    out << "999999\ndazur\n\n";
  }
  SingleInstance next(stale);
  EXPECT_TRUE(next.Acquire());
}

}  // namespace
}  // namespace dazur
