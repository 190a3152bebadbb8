// The main window's sound files: the dialogs as prepared, the load's one block write, the
// refusal of another part's sound and the question before a file is replaced.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "editor/FileDialogs.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;

// Swaps the window's file dialog for a stub, so each test picks the answer and then checks how the
// window set the dialog up.
class SoundFileDialogsTest : public test::MainWindowFixture {
 protected:
  // Title, save mode, default suffix, name filters and start folder, read from the dialog as the
  // window handed it over.
  struct Prepared {
    QString title;
    bool save;
    QString suffix;
    QStringList filters;
    QString directory;
  };
  // The dialog answers with this file ("" cancels) and remembers how it was prepared.
  void AnswerWith(const QString& file) {
    // Each run appends one snapshot, so prepared[n] is the n-th dialog the test opened.
    window->FileDialogs().RunDialog = [this, file](QFileDialog& d) {
      prepared.push_back({d.windowTitle(), d.acceptMode() == QFileDialog::AcceptSave, d.defaultSuffix(),
                          d.nameFilters(), d.directory().absolutePath()});
      return file;
    };
  }
  void Click(const char* button) { QTest::mouseClick(Find<QToolButton>(button), Qt::LeftButton); }
  // Built anew on each call, so it reads what the window has written to the settings file by then.
  SettingsFile Settings() const { return SettingsFile(SettingsPath()); }
  std::vector<Prepared> prepared;
};

// Cutoff is set to 90 and raised one step by the Right key to 91; the save must keep 91.
TEST_F(SoundFileDialogsTest, ASavedSoundLoadsBackAsOneBlockWrite) {
  TfrmMain& w = OpenConnected();
  w.SelectPart(kBass);
  w.Slider("slbCutoff")->SetPosition(90);
  QTest::keyClick(w.Slider("slbCutoff"), Qt::Key_Right);
  AnswerWith("bass.dzr");
  Click("btSave");
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0].title, "BASS Sound Speichern");
  EXPECT_TRUE(prepared[0].save);
  EXPECT_EQ(prepared[0].suffix, "dzr");
  EXPECT_EQ(prepared[0].filters,
            (QStringList{"dazur Dateien *.dzr (*.dzr)", "SysEx (*.syx)", "Alle Dateien *.* (*)"}));
  EXPECT_EQ(prepared[0].directory, QDir::homePath()) << "never the program's folder";

  // The record is overwritten with 3 before the load, so 91 can only come back from the file.
  state.PartRecord(kBass)[12] = 3;
  w.RefreshSoundPanel();
  backend->ClearSent();
  Click("btOpen");
  EXPECT_EQ(prepared[1].title, "BASS Sound öffnen...");
  EXPECT_FALSE(prepared[1].save);
  // bass.dzr was given as a relative name, so the folder of the last save is the current
  // directory.
  EXPECT_EQ(prepared[1].directory, QDir::current().absolutePath()) << "where the last sound went";
  EXPECT_EQ(Settings().ReadSetting("SoundFolder"), QDir::current().absolutePath().toStdString());
  EXPECT_EQ(Settings().ReadSetting("PercSetFolder"), "None") << "perc sets keep their own folder";
  const std::vector<Bytes> sent = Sent();
  // The whole load is one message of 39 bytes; its first 8 are checked below, and the cutoff,
  // parameter 0x0B, sits at 8 + 11 = 19.
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 39u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 8), (Bytes{0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x05, 0x00}));
  EXPECT_EQ(sent[0][8 + 0x0B], 91) << "Cutoff, parameter 0x0B";
  // Record byte 12 holds the cutoff, and byte 0 holds the part number.
  EXPECT_EQ(state.PartRecord(kBass)[12], 91);
  EXPECT_EQ(state.PartRecord(kBass)[0], kBass);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "91");
  EXPECT_TRUE(errors.isEmpty());

  // The device gone: the sound is not the part's until the device has it, and nothing says it is.
  state.PartRecord(kBass)[12] = 3;
  w.RefreshSoundPanel();
  const SoundPartRecord before = state.PartRecord(kBass);
  // With the output closed, the load must raise exactly one error and leave the record and the
  // label at 3.
  CloseOutput();
  Click("btOpen");
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(state.PartRecord(kBass), before);
  EXPECT_EQ(w.ValueLabel("slbCutoff")->text(), "3");
}

// The window starts on the kick, so the saved file is the kick's; opening it with the snare
// selected is refused, nothing is sent and the snare's record is unchanged.
TEST_F(SoundFileDialogsTest, AnotherPartsSoundIsRefusedWithItsMessage) {
  TfrmMain& w = OpenConnected();
  AnswerWith("kick.dzr");
  Click("btSave");
  w.SelectPart(kSnare);
  const SoundPartRecord before = state.PartRecord(kSnare);
  backend->ClearSent();
  Click("btOpen");
  EXPECT_EQ(prepared.back().title, "SNARE Sound öffnen...");
  EXPECT_EQ(errors, QStringList{"Kann keinen Kick nach Snare laden !!!"});
  EXPECT_EQ(state.PartRecord(kSnare), before);
  EXPECT_TRUE(Sent().empty());
}

// An empty answer cancels both the open and the save: nothing is sent and no error is raised.
TEST_F(SoundFileDialogsTest, CancelDoesNothingAndAReplaceIsAskedFirst) {
  OpenConnected();
  AnswerWith("");
  Click("btOpen");
  Click("btSave");
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(errors.isEmpty());

  // A 4-byte file is already there: declining must leave its 4 bytes, and accepting must write the
  // 31-byte sound.
  std::ofstream("old.dzr") << "keep";
  QStringList questions;
  bool replace = false;
  // Records the title and question of each ask and answers with the current value of replace.
  window->FileDialogs().ConfirmReplace = [&](const QString& question, const QString& title) {
    questions << title + ": " + question;
    return replace;
  };
  AnswerWith(QDir::current().absoluteFilePath("old.dzr"));
  Click("btSave");
  EXPECT_EQ(questions, QStringList{"KICK Sound Speichern: old.dzr ist bereits vorhanden.\nMöchten Sie sie ersetzen?"});
  EXPECT_EQ(std::filesystem::file_size("old.dzr"), 4u) << "not replaced";
  replace = true;
  Click("btSave");
  EXPECT_EQ(std::filesystem::file_size("old.dzr"), 31u);
}

}  // namespace
}  // namespace dazur
