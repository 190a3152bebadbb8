// An installed dazur never writes into the folder it is installed in: its settings go to the
// user's configuration folder unless a dazur.ini lies beside a copy that is not installed (one
// carried about, the build tree), and its file dialogs start in the folder last used for their
// kind, else in the user's home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "library/TfrmLibrary.h"
#include "monitor/TfrmMonitor.h"
#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

namespace fs = std::filesystem;

std::string TextOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The real program, placed as an installation places it (prefix/bin beside prefix/share/dazur)
// or as a copy carried about (a folder of its own), started for the first time by a user whose
// home and folders are temporary ones. The first start keeps the device it settled on.
TEST(InstalledProgram, KeepsItsSettingsInTheUsersFolderUnlessACopyCarriesItsOwn) {
  struct Case {
    const char* what;
    bool installed;
    const char* iniBeside;  // a dazur.ini already beside the program, or nullptr
    bool keptBeside;
  };
  const Case cases[] = {
      {"installed in a folder the user may write", true, nullptr, false},
      {"installed, a dazur.ini of an older version beside it", true, "[Settings]\nMidiIn=Old\nMidiOut=Old\n", false},
      {"a copy with its own dazur.ini", false, "; kept beside the program\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const fs::path base = root.path().toStdString();
    const fs::path bin = base / "prefix" / "bin", work = base / "work", config = base / "config";
    for (const fs::path& folder : {bin, work, base / "home", base / "run"}) fs::create_directories(folder);
    fs::permissions(base / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(DAZUR_PROGRAM, bin / "dazur");
    fs::permissions(bin / "dazur", fs::perms::owner_all, fs::perm_options::replace);
    // The list files where each kind of copy finds them: the installed share/dazur, or the
    // folder it is started in.
    const fs::path lists = c.installed ? base / "prefix" / "share" / "dazur" : work;
    fs::create_directories(lists);
    for (const auto& entry : fs::directory_iterator(DAZUR_DATA_DIR)) fs::copy_file(entry.path(), lists / entry.path().filename());
    if (c.iniBeside) std::ofstream(bin / "dazur.ini") << c.iniBeside;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString((base / "home").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((base / "data").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((base / "run").string()));
    environment.insert("DAZUR_LIBRARY", QString::fromStdString((base / "library.sqlite").string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(work.string()));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromStdString((bin / "dazur").string()), {});
    ASSERT_TRUE(program.waitForStarted());

    const fs::path kept = c.keptBeside ? bin / "dazur.ini" : config / "dazur" / "dazur.ini";
    const bool written = test::ProcessEventsUntil(
        [&] { return TextOf(kept).find("MidiIn=dazur Simulator") != std::string::npos; }, std::chrono::seconds(20));
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(written) << kept << " holds: " << TextOf(kept) << "\nprogram said: " << program.readAll().toStdString();
    if (c.keptBeside) {
      EXPECT_FALSE(fs::exists(config / "dazur" / "dazur.ini")) << "the copy's own settings only";
    } else {
      EXPECT_EQ(TextOf(bin / "dazur.ini"), c.iniBeside ? c.iniBeside : "") << "the program's folder untouched";
    }
    std::set<std::string> inBin = {"dazur"};
    if (c.iniBeside) inBin.insert("dazur.ini");
    EXPECT_EQ(NamesIn(bin), inBin);
  }
}

// The dialogs of a program whose folder the user may write (the test's own): none opens there.
class DialogFolders : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(home.isValid());
    previousHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("DAZUR_LIBRARY", QFile::encodeName(home.filePath("library.sqlite")));
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    qputenv("HOME", previousHome);
    qunsetenv("DAZUR_LIBRARY");
  }
  QTemporaryDir home;
  QByteArray previousHome;
};

TEST_F(DialogFolders, EachKindOfFileStartsInTheFolderLastUsedForItElseInTheHome) {
  TfrmMain& w = OpenConnected();
  w.show();
  QTest::mouseClick(Find<QToolButton>("btMonitor"), Qt::LeftButton);
  auto& midiMonitor = *static_cast<monitor::TfrmMonitor*>(app->WindowOf(Window::Monitor));
  w.Edits().SetSoundParameter(kKick, 0x03, 4, 100);  // something for the monitor to save
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return midiMonitor.Model().rowCount() > 0; }));
  QTest::mouseClick(Find<QToolButton>("btLibrary"), Qt::LeftButton);
  auto& library = *static_cast<TfrmLibrary*>(app->WindowOf(Window::Library));

  // Where the dialog opened; it answers with a file in `answer`'s folder, or cancels.
  QString openedIn;
  QString answer;
  auto run = [&](QFileDialog& dialog) {
    openedIn = dialog.directory().absolutePath();
    return answer;
  };
  w.FileDialogs().RunDialog = run;
  midiMonitor.RunDialog = run;
  library.Dialogs().RunDialog = run;
  struct Kind {
    const char* what;
    std::function<void()> open;
    const char* file;  // what the user chooses the first time
  };
  const Kind kinds[] = {
      {"sound", [&] { w.btSaveClick(); }, "sounds/kick.dzr"},
      {"backup", [&] { app->Transfers().Backup(); }, nullptr},
      {"monitor", [&] { midiMonitor.btSaveClick(); }, "monitor/sent.syx"},
      {"library import", [&] { library.ImportFiles(); }, nullptr},
      {"library folder", [&] { library.ImportFolder(); }, nullptr},
  };
  const QString installedIn = QDir(QCoreApplication::applicationDirPath()).absolutePath();
  for (const Kind& kind : kinds) {
    openedIn.clear();
    answer = kind.file ? home.filePath(kind.file) : QString();
    if (kind.file) QDir(home.path()).mkpath(QFileInfo(answer).path());
    RunGuarded(kind.open);
    EXPECT_EQ(openedIn.toStdString(), QDir(home.path()).absolutePath().toStdString())
        << kind.what << ": the first time in the home";
    EXPECT_NE(openedIn.toStdString(), installedIn.toStdString()) << kind.what;
  }
  for (const Kind& kind : kinds) {
    openedIn.clear();
    answer.clear();
    RunGuarded(kind.open);
    const QString expected = kind.file ? QFileInfo(home.filePath(kind.file)).absolutePath() : QDir(home.path()).absolutePath();
    EXPECT_EQ(openedIn.toStdString(), expected.toStdString()) << kind.what << ": where that kind was last chosen";
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
