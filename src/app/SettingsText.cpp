#include "app/SettingsText.h"

#include <cctype>
#include <vector>

#include "app/Utf8.h"

namespace dazur::settings_text {
namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// One line as it stands in the text: its content and what ends it ("\n", "\r\n" or nothing).
struct Line {
  std::string_view content;
  std::string_view end;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    std::string_view raw = newline == std::string_view::npos ? text : text.substr(0, newline + 1);
    text.remove_prefix(raw.size());
    std::size_t contentLength = raw.size();
    if (contentLength > 0 && raw[contentLength - 1] == '\n') --contentLength;
    if (contentLength > 0 && raw[contentLength - 1] == '\r') --contentLength;
    lines.push_back({raw.substr(0, contentLength), raw.substr(contentLength)});
  }
  return lines;
}

bool IsSectionHeader(std::string_view line, std::string_view* name) {
  const std::string_view t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  *name = Trim(t.substr(1, t.size() - 2));
  return true;
}

// The value of a "key=value" line when its key is key.
bool KeyLine(std::string_view line, std::string_view key, std::string_view* value) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos || !SameName(Trim(line.substr(0, eq)), key)) return false;
  *value = Trim(line.substr(eq + 1));
  return true;
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// Quotes a value that would not read back as it is: blanks at either end, or quotes around it.
std::string Encoded(std::string_view value) {
  const bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                        (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
  return quote ? "\"" + std::string(value) + "\"" : std::string(value);
}

// Walks the lines, tracking the section: calls visit(index, line) for every line inside section
// that is not a header, and reports the index after the section's last non-blank line.
template <typename Visit>
std::size_t EachLineOf(const std::vector<Line>& lines, std::string_view section, Visit visit) {
  std::size_t sectionEnd = std::string_view::npos;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (IsSectionHeader(lines[i].content, &name)) {
      inside = SameName(name, section);
      if (inside) sectionEnd = i + 1;
      continue;
    }
    if (!inside) continue;
    if (!Trim(lines[i].content).empty()) sectionEnd = i + 1;
    if (visit(i, lines[i])) break;
  }
  return sectionEnd;
}

}  // namespace

Body SplitBody(std::string_view bytes) {
  Body body;
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kMark)) body.mark = bytes.substr(0, kMark.size());
  body.text = bytes.substr(body.mark.size());
  // UTF-16 and UTF-32 text carries NUL bytes, which UTF-8 text never does; their marks are no
  // UTF-8 either.
  body.readable = body.text.find('\0') == std::string_view::npos && IsValidUtf8(body.text);
  return body;
}

ValueProblem CheckValue(std::string_view value) {
  if (value.size() > kMaxValueLength) return ValueProblem::TooLong;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return ValueProblem::ControlCharacter;
  }
  return ValueProblem::None;
}

Lookup Find(std::string_view text, std::string_view section, std::string_view key) {
  Lookup result;
  const std::vector<Line> lines = SplitLines(text);
  EachLineOf(lines, section, [&](std::size_t, const Line& line) {
    std::string_view value;
    if (!KeyLine(line.content, key, &value)) return false;
    result.found = true;
    value = Unquoted(value);
    result.problem = CheckValue(value);
    if (result.problem == ValueProblem::None) result.value = value;
    return true;
  });
  return result;
}

std::string WithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const std::string newLine = std::string(key) + "=" + Encoded(value);
  std::size_t replace = std::string_view::npos;
  const std::size_t sectionEnd = EachLineOf(lines, section, [&](std::size_t i, const Line& line) {
    std::string_view ignored;
    if (!KeyLine(line.content, key, &ignored)) return false;
    replace = i;
    return true;
  });
  // New lines end as the file's first line does.
  const std::string_view eol = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";

  std::string out;
  out.reserve(text.size() + newLine.size() + section.size() + 8);
  auto append = [&](const Line& line) {
    out.append(line.content);
    out.append(line.end);
  };
  auto appendNew = [&](std::string_view content) {
    if (!out.empty() && out.back() != '\n') out.append(eol);  // a last line without its line end
    out.append(content);
    out.append(eol);
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == replace) {
      out.append(newLine);
      out.append(lines[i].end);
    } else {
      append(lines[i]);
    }
    if (replace == std::string_view::npos && i + 1 == sectionEnd) appendNew(newLine);
  }
  if (replace == std::string_view::npos && sectionEnd == std::string_view::npos) {
    appendNew("[" + std::string(section) + "]");
    appendNew(newLine);
  }
  return out;
}

}  // namespace dazur::settings_text
