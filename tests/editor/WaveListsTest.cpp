// List files from any installation: UTF-8 as it is, Windows-1252 converted.
#include "editor/WaveLists.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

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

}  // namespace
}  // namespace dazur
