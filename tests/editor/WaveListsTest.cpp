// List files from any installation: UTF-8 as it is, Windows-1252 converted.
#include "editor/WaveLists.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace dazur {
namespace {

TEST(ListTextToUtf8, KeepsUtf8AndConvertsWindows1252) {
  const std::pair<std::string, std::string> cases[] = {
      {"Kick 01\r\n", "Kick 01\r\n"},
      {"Bl\xC3\xA4ser", "Bläser"},                    // UTF-8 stays
      {"\xEF\xBB\xBFGro\xC3\x9F", "Groß"},             // its byte order mark goes
      {"Bl\xE4ser", "Bläser"},                         // Windows-1252
      {"\x80 \x96 \x9F", "€ – Ÿ"},                     // the code page's own 0x80 .. 0x9F
      {"Gro\xDF \xC3\xA4", "Groß Ã¤"},                // one stray byte makes the whole file 1252
      {"\xC0\x80", "À€"},                               // an overlong form is no UTF-8
      {"\xED\xA0\x80", "í\xC2\xA0€"},                    // nor is a surrogate
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ListTextToUtf8(bytes), text) << bytes;
}

TEST(ReadTextList, ReadsWindows1252Lines) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("WavePerc").toStdString();
  std::ofstream(path, std::ios::binary) << "Becken\r\nGl\xF6" "ckchen\r\n";
  EXPECT_EQ(ReadTextList(path), (std::vector<std::string>{"Becken", "Glöckchen"}));
}

// A list file that is a FIFO or a link to a device would hold the window or fill the memory; one far
// longer than any list is not read either. Each is refused by name; a list at the limit is read.
TEST(ReadTextList, RefusesWhatIsNoListFileByName) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("WaveKick").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir.filePath("WaveBass").toStdString();
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string big = dir.filePath("WavePerc").toStdString();
  std::string line(1023, 'x');
  line += '\n';
  {
    std::ofstream out(big, std::ios::binary);
    for (int i = 0; i < 1024; ++i) out << line;
  }
  EXPECT_EQ(ReadTextList(big).size(), 1024u) << "1 MB is read";
  std::ofstream(big, std::ios::binary | std::ios::app) << 'y';

  const std::pair<std::string, std::string> cases[] = {
      {fifo, "Datei " + fifo + " ist keine gewöhnliche Datei"},
      {zero, "Datei " + zero + " ist keine gewöhnliche Datei"},
      {big, "Datei " + big + " ist größer als 1 MB"},
      {dir.filePath("WaveSnare").toStdString(), "Datei " + dir.filePath("WaveSnare").toStdString() + " kann nicht geöffnet werden"},
  };
  for (const auto& c : cases) {
    const std::string& path = c.first;
    auto read = std::async(std::launch::async, [&] {
      try {
        ReadTextList(path);
      } catch (const std::runtime_error& error) {
        return std::string(error.what());
      }
      return std::string("(nothing raised)");
    });
    if (read.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
      const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets a waiting open go on
      if (writer >= 0) close(writer);
      FAIL() << path << " held the reader";
    }
    EXPECT_EQ(read.get(), c.second);
  }
}

}  // namespace
}  // namespace dazur

namespace dazur {
namespace {

// An installed dazur finds its lists from any folder: the working folder's first, so a user's own
// files win, then the user's data folder, then the installed ones; none gives the usual error.
TEST(ListFolders, TheFirstFolderThatHoldsTheFileIsRead) {
  QTemporaryDir root;
  const std::filesystem::path base = root.path().toStdString();
  const std::filesystem::path work = base / "work", user = base / "user", installed = base / "share";
  for (const auto& folder : {work, user, installed}) std::filesystem::create_directories(folder);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work);
  SetListFolders({"", user, installed});
  struct Case {
    const char* what;
    std::vector<std::filesystem::path> holders;
    std::string expected;  // the first line read, empty for the error
  };
  const Case cases[] = {
      {"all three", {work, user, installed}, "work"},
      {"the user's and the installed", {user, installed}, "user"},
      {"the installed only", {installed}, "share"},
      {"none", {}, ""},
  };
  for (const Case& c : cases) {
    for (const auto& folder : {work, user, installed}) std::filesystem::remove(folder / "WaveKick");
    for (const auto& folder : c.holders) std::ofstream(folder / "WaveKick") << folder.filename().string() << "\n";
    if (c.expected.empty()) {
      try {
        ReadTextList("WaveKick");
        ADD_FAILURE() << c.what << ": read from nowhere";
      } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Datei WaveKick kann nicht geöffnet werden") << c.what;
      }
    } else {
      EXPECT_EQ(ReadTextList("WaveKick"), std::vector<std::string>{c.expected}) << c.what;
    }
  }
  SetListFolders({});
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace dazur
