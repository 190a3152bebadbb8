#pragma once
// The text of a settings file in section-and-key form, read and changed without touching any
// other byte of it: other sections, keys, comments and line endings stay as the user left them.
// Plain C++, so the file layer and the fuzz tests share it.
#include <string>
#include <string_view>

namespace dazur::settings_text {

// Port names are a line of a few dozen characters; anything far longer is not a name.
inline constexpr std::size_t kMaxValueLength = 1024;

enum class ValueProblem {
  None,
  TooLong,           // more than kMaxValueLength characters
  ControlCharacter,  // a line break or another control character would inject keys
};

// The bytes of a settings file taken apart: its UTF-8 byte order mark, if any, and the text after
// it. Bytes that are no UTF-8 text (UTF-16, with or without its mark, another code page, NUL
// bytes) are not readable: read as text, every key would seem missing, and written back, the
// file would be lost.
struct Body {
  bool readable = false;
  std::string_view mark;  // the byte order mark, kept when the file is written again
  std::string_view text;
};
Body SplitBody(std::string_view bytes);

// Whether value may be kept in the file.
ValueProblem CheckValue(std::string_view value);

struct Lookup {
  bool found = false;
  std::string value;                         // empty when not found or refused
  ValueProblem problem = ValueProblem::None;  // why a found value was refused
};

// The first value of key in section (names compare without regard to case). Blanks around the
// value are dropped; a value in double quotes loses them, so blanks inside the quotes count.
Lookup Find(std::string_view text, std::string_view section, std::string_view key);

// The text with key in section set to value: the first such line is replaced, or a line is added
// at the end of the section, or the section is added at the end. Every other line is kept byte
// for byte. value must pass CheckValue.
std::string WithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

}  // namespace dazur::settings_text
