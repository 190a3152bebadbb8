#pragma once
// Reading and replacing the files the user names. Only regular files are read, opened without
// waiting: a FIFO would hold the window until someone writes to it, and a device such as
// /dev/zero never ends. Reads stop at a limit the caller gives. A replaced file is whole and new
// or left as it was, wherever that can be had. Every failure carries a text in the user's
// language naming the file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Tr.h"

namespace dazur {

// A file access that failed, with the text the user sees.
class FileError : public std::runtime_error {
 public:
  // what() is the text followed by the file's name in parentheses.
  FileError(const std::string& text, const std::filesystem::path& file, int code = 0);
  // A text that names what it is about itself ("Ordner ... nicht gefunden").
  explicit FileError(const std::string& text, int code = 0);
  // The text without the file's name.
  const std::string& Text() const { return text_; }
  // The system's error number, 0 when the failure was not the system's.
  int Code() const { return code_; }

 private:
  std::string text_;
  int code_;
};

inline const char* const kNotARegularFileText = DAZUR_TR_NOOP("dazur", "Keine gewöhnliche Datei");

// The text for an operating system error number: "Datei nicht gefunden", "Dateizugriff
// verweigert", "Zu wenig Speicherplatz", ... otherwise "E/A-Fehler <n>".
std::string FileErrorText(int error);

// At most limit bytes from the start of a regular file; ask for one byte more than a format
// allows to see that a file is longer. Raises FileError, kNotARegularFileText for anything but a
// regular file (a folder is "Dateizugriff verweigert").
std::vector<std::uint8_t> ReadFileHead(const std::filesystem::path& fileName, std::size_t limit);

// Writes the bytes as the file. A link is followed to the file it names, which is the one
// written. The bytes go to a temporary file of a short name in the same folder, which is flushed
// to disk and renamed over the target, so a failure leaves the previous file as it was. A file
// the user may not write is refused ("Dateizugriff verweigert") although the rename would replace
// it; a writable file in a folder where no temporary file can be made is written in place and
// flushed. A folder that is gone is "Ordner <folder> nicht gefunden", a file where the folder
// should be "<folder> ist kein Ordner", a folder that makes no files (/proc) "Im Ordner <folder>
// können keine Dateien angelegt werden". Raises FileError.
void ReplaceFile(const std::filesystem::path& fileName, std::span<const std::uint8_t> bytes);

}  // namespace dazur
