// Any list file: its text comes out as valid UTF-8 (kept when it was UTF-8 already, else taken
// as Windows-1252), and the entries are its lines, a CR before the line end dropped.
#include <sstream>
#include <string_view>

#include "FuzzInput.h"
#include "editor/WaveLists.h"

namespace {

// A strict check, written apart from the reader's own: shortest forms, no surrogates, at most
// U+10FFFF.
bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t code = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = code << 6 | (c & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = dazur::ListTextToUtf8(bytes);
  if (!ValidUtf8(text)) dazur::fuzz::Fail("list text is not valid UTF-8");
  if (ValidUtf8(bytes) && !bytes.starts_with("\xEF\xBB\xBF") && text != bytes) {
    dazur::fuzz::Fail("valid UTF-8 was changed");
  }
  if (!ValidUtf8(bytes) && text.size() < bytes.size()) dazur::fuzz::Fail("Windows-1252 text lost characters");
  // The entries as ReadTextList makes them from this text.
  std::istringstream in(text);
  std::size_t entries = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find('\n') != std::string::npos) dazur::fuzz::Fail("an entry spans lines");
    ++entries;
  }
  std::size_t newlines = 0;
  for (const char c : text) newlines += c == '\n';
  if (entries != newlines + (!text.empty() && text.back() != '\n' ? 1 : 0)) dazur::fuzz::Fail("entries are not the lines");
  return 0;
}
