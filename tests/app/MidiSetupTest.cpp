// The MIDI setup as devices come and go, and when the settings file cannot be read or written.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QElapsedTimer>
#include <QTest>
#include <fstream>
#include <sstream>

#include "settings/TfrmMidi.h"
#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;
// The identity request, expected once after each confirmed setup that opens an output.
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

class MidiSetupTest : public test::MainWindowFixture {
 protected:
  // The item texts of a combo box in list order, so whole lists can be compared at once.
  static QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
  // As the toolbar button does before it opens the setup, once what was sent has gone out.
  static void CloseForSetup(TfrmMain& w) {
    // ClosePorts may throw; the loop retries it while events are processed and succeeds as soon as
    // one call returns.
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
      try {
        w.ClosePorts();
        return true;
      } catch (const std::exception&) {
        return false;
      }
    }));
  }
  // Clicks the dialog's OK button, found by object name.
  void Ok(TfrmMidi& setup) { QTest::mouseClick(setup.findChild<QPushButton*>("btMidiOk"), Qt::LeftButton); }
};

TEST_F(MidiSetupTest, ListsTheDevicesOfNowAndKeepsTheCurrentChoice) {
  // A comment line and a foreign section, which a save without changes must keep byte for byte.
  const std::string settings = "; mine\n[Settings]\nMidiIn=Device In\nMidiOut=Device\n[Other]\nx=1\n";
  WriteSettings(settings);
  TfrmMain& w = Open(true);
  CloseForSetup(w);
  {
    // A first setup, opened and cancelled before the device lists change, so the second setup must
    // read the lists afresh.
    TfrmMidi first(w);
    first.reject();
  }
  // A device appears before the current ones, moving their numbers.
  backend->SetInputNames({"New In", "Device In"});
  backend->SetOutputNames({"New Out", "Device"});
  CloseForSetup(w);
  TfrmMidi setup(w);
  EXPECT_EQ(Items(setup.cmbMidiIn), (QStringList{"None", "New In", "Device In"}));
  EXPECT_EQ(Items(setup.cmbMidiOut), (QStringList{"None", "New Out", "Device"}));
  EXPECT_EQ(setup.cmbMidiIn->currentText(), "Device In");
  EXPECT_EQ(setup.cmbMidiOut->currentText(), "Device");
  // Cleared so that only what OK causes is compared: the reopened ports and one identity request.
  backend->ClearSent();
  Ok(setup);
  EXPECT_EQ(setup.result(), QDialog::Accepted);
  EXPECT_EQ(SettingsText(), settings) << "confirming without a change changes no byte";
  EXPECT_TRUE(w.MidiInput().IsOpen());
  EXPECT_EQ(Sent(), std::vector<Bytes>{kIdentityRequest});
}

TEST_F(MidiSetupTest, AChoiceWhoseDeviceIsGoneIsShownAndNeverTurnedIntoNone) {
  WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  TfrmMain& w = Open(true);
  backend->SetOutputNames({"Other"});
  CloseForSetup(w);
  TfrmMidi setup(w);
  // The chosen output is absent from the backend, yet it is listed after the present ones and
  // stays selected.
  EXPECT_EQ(Items(setup.cmbMidiOut), (QStringList{"None", "Other", "Device"}));
  EXPECT_EQ(setup.cmbMidiOut->currentText(), "Device");
  setup.cmbMidiIn->setCurrentText("None");
  Ok(setup);
  // MidiOut is written with its old value, so only the changed MidiIn line differs.
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=None\nMidiOut=Device\n") << "only what the user changed";
}

TEST_F(MidiSetupTest, EscapeAndTheCloseButtonCancelAndReopenThePortsOfBefore) {
  WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  TfrmMain& w = Open(true);
  // Pass 0 cancels with Escape and pass 1 with the exit button; in both the change to None is
  // dropped and the former ports reopen.
  for (int way = 0; way < 2; ++way) {
    CloseForSetup(w);
    TfrmMidi setup(w);
    setup.show();
    setup.cmbMidiOut->setCurrentText("None");
    if (way == 0) {
      QTest::keyClick(&setup, Qt::Key_Escape);
    } else {
      QTest::mouseClick(setup.btExit, Qt::LeftButton);
    }
    EXPECT_EQ(setup.result(), QDialog::Rejected) << way;
    EXPECT_FALSE(setup.isVisible()) << way;
    EXPECT_EQ(state.MidiOutName, "Device") << way;
    EXPECT_TRUE(w.MidiOutput().IsOpen()) << way;
    EXPECT_TRUE(w.MidiInput().IsOpen()) << way;
  }
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_F(MidiSetupTest, AFailedWriteIsReportedAndTheChosenPortsAreUsedAllTheSame) {
  TfrmMain& w = Open(true);
  WriteSettings("; read-only\n");
  // With owner-read only, the write fails, yet the dialog still accepts and the chosen ports open.
  std::filesystem::permissions(SettingsPath(), std::filesystem::perms::owner_read);  // refused, even for root
  TfrmMidi setup(w);
  setup.cmbMidiIn->setCurrentText("Device In");
  setup.cmbMidiOut->setCurrentText("Device");
  Ok(setup);
  EXPECT_EQ(setup.result(), QDialog::Accepted);
  ASSERT_EQ(errors.size(), 1);
  // The message names the file and the reason, and says that the choice lasts only until the
  // program ends.
  EXPECT_EQ(errors.front(), QString::fromStdString("Datei " + SettingsPath().string() +
                                                   " kann nicht geschrieben werden: Dateizugriff verweigert.\nDie gewählten Ports gelten "
                                                   "nur bis zum Programmende."));
  EXPECT_TRUE(w.MidiOutput().IsOpen());
  EXPECT_TRUE(w.MidiInput().IsOpen());
  EXPECT_EQ(Sent(), std::vector<Bytes>{kIdentityRequest});
}

// A port name is whatever a MIDI client calls itself; a line break in it must not become a key.
TEST_F(MidiSetupTest, ANameWithALineBreakIsUsedButNotWritten) {
  // The name holds a line break followed by a setting line, which written as it is would add a
  // MidiIn key.
  backend->SetOutputNames({"USB MIDI\nMidiIn=Other Port"});
  TfrmMain& w = Open(true);
  TfrmMidi setup(w);
  // Index 1 is that name, after "None" at index 0.
  setup.cmbMidiOut->setCurrentIndex(1);
  Ok(setup);
  EXPECT_EQ(setup.result(), QDialog::Accepted);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.front().startsWith("Der Portname für MidiOut enthält Steuerzeichen und wird nicht gespeichert."))
      << errors.front().toStdString();
  // No settings file is created when the only change cannot be written.
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
  EXPECT_TRUE(w.MidiOutput().IsOpen());
}

TEST_F(MidiSetupTest, AnUnreadableFileIsReportedOnceAndNeverOverwritten) {
  // A directory at the settings path exists but cannot be read as a file.
  std::filesystem::create_directory(SettingsPath());  // exists, cannot be read as a file
  TfrmMain& w = Open(true);
  EXPECT_EQ(errors, QStringList{QString::fromStdString("Datei " + SettingsPath().string() +
                                                       " kann nicht gelesen werden.")});
  // With nothing read, the input falls back to None.
  EXPECT_EQ(state.MidiInName, "None");
  errors.clear();
  TfrmMidi setup(w);
  setup.cmbMidiOut->setCurrentText("Device");
  Ok(setup);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.front().contains("die Einstellungen werden nicht gespeichert")) << errors.front().toStdString();
  // The save that was refused leaves the directory where it was.
  EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
  EXPECT_TRUE(w.MidiOutput().IsOpen());
}

TEST_F(MidiSetupTest, AHugeNameIsRefusedQuicklyWithAShortMessage) {
  // A ten-million-character MidiIn line: opening must refuse it within three seconds with a
  // message under 200 characters, while MidiOut from the same file is still used.
  WriteSettings("[Settings]\nMidiIn=" + std::string(10'000'000, 'x') + "\nMidiOut=Device\n");
  QElapsedTimer timer;
  timer.start();
  TfrmMain& w = Open(true);
  EXPECT_LT(timer.elapsed(), 3000);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_LT(errors.front().size(), 200);
  EXPECT_TRUE(errors.front().startsWith("Der Portname für MidiIn ist länger als 1024 Zeichen"));
  EXPECT_EQ(state.MidiInName, "None");
  EXPECT_EQ(state.MidiOutName, "Device");
  EXPECT_TRUE(w.MidiOutput().IsOpen());
  // Choosing a port replaces the huge line and keeps the rest.
  CloseForSetup(w);
  TfrmMidi setup(w);
  Ok(setup);
  // OK writes MidiIn=None over the huge line and keeps MidiOut as it was.
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=None\nMidiOut=Device\n");
}

// "Gerät suchen" against the virtual MIDI system: a device that answers on "Device In" when asked
// on "Device", and the built-in simulator, which would answer too but is never asked.
class MidiSetupSearchTest : public MidiSetupTest {
 protected:
  // Outputs and inputs at indices 0 to 2, with the simulator last in both lists.
  void SetUp() override {
    MidiSetupTest::SetUp();
    backend->SetOutputNames({"Other", "Device", "dazur Simulator"});
    backend->SetInputNames({"Other In", "Device In", "dazur Simulator"});
  }
  // The device at output 1 answers on input 1; the simulator at index 2 would answer on input 2,
  // so any answer there would show that the search asked it.
  void DeviceAnswers() {
    const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};
    backend->SetReceiver([this, reply](int device, const std::uint8_t* bytes, std::size_t length) {
      // Anything other than an identity request gets no reply.
      if (Bytes(bytes, bytes + length) != kIdentityRequest) return;
      if (device == 1) backend->Inject(1, reply);
      if (device == 2) backend->Inject(2, reply);
    });
  }
  // Clicks the search button, checks that it is disabled while the search runs, and waits up to
  // five seconds for the search to end.
  static void Search(TfrmMidi& setup) {
    QTest::mouseClick(setup.btSearch, Qt::LeftButton);
    EXPECT_FALSE(setup.btSearch->isEnabled()) << "one search at a time";
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !setup.Searching(); }, std::chrono::milliseconds(5000)));
  }
};

TEST_F(MidiSetupSearchTest, FindsTheDeviceChoosesItInBothListsAndOkKeepsIt) {
  DeviceAnswers();
  TfrmMain& w = Open(true);
  TfrmMidi setup(w);
  setup.show();
  EXPECT_EQ(setup.btSearch->text(), "Gerät suchen");
  EXPECT_EQ(setup.btSearch->accessibleName(), "Gerät suchen");
  backend->ClearSent();
  Search(setup);
  EXPECT_TRUE(setup.btSearch->isEnabled());
  ASSERT_EQ(setup.lstFound->count(), 1);
  EXPECT_EQ(setup.lstFound->item(0)->text(), "In: Device In · Out: Device");
  EXPECT_EQ(setup.lblSearch->text(), "1 Gerät gefunden.");
  EXPECT_EQ(setup.cmbMidiIn->currentText(), "Device In");
  EXPECT_EQ(setup.cmbMidiOut->currentText(), "Device");
  std::vector<int> asked;
  // Each sent message must be an identity request; only the output numbers are collected.
  for (const auto& m : backend->Sent()) {
    EXPECT_EQ(m.bytes, kIdentityRequest);
    asked.push_back(m.device);
  }
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 1})) << "each device asked once, the one that answered once more, "
                                                    "the simulator never";
  // Let go of once the search's own calls have returned.
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return backend->OpenOutputs() == 0u; }))
      << "the search's ports are closed again";
  Ok(setup);
  EXPECT_EQ(setup.result(), QDialog::Accepted);
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  EXPECT_TRUE(w.MidiOutput().IsOpen());
  EXPECT_TRUE(w.MidiInput().IsOpen());
}

TEST_F(MidiSetupSearchTest, FindingNothingSaysSoNamesWhatWouldNotOpenAndChangesNothing) {
  WriteSettings("[Settings]\nMidiIn=Other In\nMidiOut=Other\n");
  TfrmMain& w = Open(true);
  CloseForSetup(w);
  // Opening "Device" fails as already in use; the search label names the port with that error, and
  // the error list stays empty.
  backend->FailOpening("Device", midi::result::Allocated);
  TfrmMidi setup(w);
  Search(setup);
  EXPECT_EQ(setup.lstFound->count(), 0);
  EXPECT_EQ(setup.lblSearch->text(),
            "Kein Gerät gefunden.\nNicht geöffnet: Device (Das MIDI-Gerät wird schon verwendet.)");
  // Finding nothing leaves the earlier choices selected.
  EXPECT_EQ(setup.cmbMidiIn->currentText(), "Other In");
  EXPECT_EQ(setup.cmbMidiOut->currentText(), "Other");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_F(MidiSetupSearchTest, EscapeInTheMiddleOfASearchEndsItAndTheFormerPortsOpenAgain) {
  DeviceAnswers();
  WriteSettings("[Settings]\nMidiIn=Other In\nMidiOut=Other\n");
  TfrmMain& w = Open(true);
  CloseForSetup(w);
  TfrmMidi setup(w);
  setup.show();
  QTest::mouseClick(setup.btSearch, Qt::LeftButton);
  // A single Escape while Searching() is true both ends the search and rejects the dialog.
  ASSERT_TRUE(setup.Searching());
  QTest::keyClick(&setup, Qt::Key_Escape);
  EXPECT_FALSE(setup.Searching());
  EXPECT_EQ(setup.result(), QDialog::Rejected);
  EXPECT_EQ(state.MidiOutName, "Other");
  EXPECT_TRUE(w.MidiOutput().IsOpen()) << "the search let go of every port before";
  EXPECT_TRUE(w.MidiInput().IsOpen());
  // The search's own outputs close later, as events are processed, leaving only the reopened main
  // output.
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return backend->OpenOutputs() == 1; }));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

}  // namespace
}  // namespace dazur
