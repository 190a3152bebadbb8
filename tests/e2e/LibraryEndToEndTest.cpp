// The library over a real MIDI system: a folder of good, duplicate and broken files imported
// through the window, then one of its sounds auditioned on dazur-device, which then holds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "backup/SyxFile.h"
#include "e2e/DeviceProcess.h"
#include "e2e/EditorOnJack.h"
#include "editor/SoundParameters.h"
#include "library/TfrmLibrary.h"

namespace dazur {
namespace {

class LibraryEndToEnd : public test::EditorOnJack {
 protected:
  void SetUp() override {
    EditorOnJack::SetUp();
    previousLibrary = qgetenv("DAZUR_LIBRARY");
    qputenv("DAZUR_LIBRARY", files.filePath("library.sqlite").toLocal8Bit());
  }
  void TearDown() override {
    EditorOnJack::TearDown();
    qputenv("DAZUR_LIBRARY", previousLibrary);
  }
  void Write(const QString& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path file = files.filePath(name).toStdString();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  QTemporaryDir files;
  QByteArray previousLibrary;
};

TEST_F(LibraryEndToEnd, AFolderIsImportedAndASoundFromItAuditionedOnTheDevice) {
  test::DeviceProcess device("dazur-e2e-lib-" + std::to_string(getpid()));
  ASSERT_TRUE(device.Ready());
  TfrmMain& window = Start(device.OutPort(), device.InPort(), "dazur-e2e-lib");
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000));

  SoundPartRecord bass{};
  bass[0] = kBass;
  for (std::size_t i = 1; i < bass.size(); ++i) {
    // Values each parameter can hold (also the Kick's), as a .syx must.
    const ValueRange range = SoundValueRange(kBass, static_cast<std::uint8_t>(i - 1));
    bass[i] = static_cast<std::uint8_t>(range.min + static_cast<int>(i * 11) % (range.max - range.min + 1));
  }
  SoundPartRecord kick = bass;
  kick[0] = kKick;
  Write("in/Bass Rund.dzr", {bass.begin(), bass.end()});
  Write("in/kicks/Kick.syx", backup::SoundMessage(kKick, kick));
  Write("in/kicks/copy of bass.dzr", {bass.begin(), bass.end()});  // the same sound again
  Write("in/short.dzr", {kBass, 1, 2, 3});
  Write("in/noise.syx", {0xF0, 0x01, 0x02});

  app->ShowWindow(Window::Library);
  auto& library = WindowOf<TfrmLibrary>(Window::Library);
  library.Dialogs().RunDialog = [&](QFileDialog&) { return files.filePath("in"); };
  QString told;
  library.Inform = [&](const QString& text) { told = text; };
  library.ImportFolder();
  EXPECT_TRUE(told.startsWith("2 hinzugefügt, 1 schon vorhanden (1 neue Namen als Tag), 2 abgelehnt:")) << told.toStdString();
  EXPECT_TRUE(told.contains("short.dzr: Ungültiges Dateiformat")) << told.toStdString();
  EXPECT_TRUE(told.contains("noise.syx: Ungültige SysEx-Datei")) << told.toStdString();
  ASSERT_EQ(library.Model().rowCount(), 2);

  // Enter on "Bass Rund" (the first row by name): the device gets it and the editor shows it.
  window.SelectPart(kKick);
  QTableView* table = library.Table();
  table->setFocus();
  table->setCurrentIndex(table->model()->index(0, 0));
  ASSERT_EQ(table->currentIndex().data().toString(), "Bass Rund");
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(state.CurrentPart, kBass);
  EXPECT_EQ(state.PartRecord(kBass), bass);

  // What the device holds now, fetched: every value a dump carries is the library's.
  state.PartRecord(kBass)[1] = 0;
  window.btGetSoundClick();
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[1] == 1; }, 3000));
  for (std::size_t byte = 3; byte <= 30; ++byte) {
    if (byte == 27 || byte == 29) continue;  // not carried by a dump
    EXPECT_EQ(state.PartRecord(kBass)[byte], bass[byte]) << "byte " << byte;
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
