// An installed dazur never writes into the folder it is installed in: its settings go to the
// user's configuration folder unless a dazur.ini lies beside a copy that is not installed (one
// carried about, the build tree).
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/EventLoop.h"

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

}  // namespace
}  // namespace dazur
