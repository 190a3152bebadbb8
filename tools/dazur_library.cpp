// dazur-library: the library of sounds, perc sets and backups from a shell, without a display.
// The same database, import and export as the editor's "Bibliothek" window.
#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Language.h"
#include "library/Library.h"
#include "library/LibraryFiles.h"

namespace {

using namespace dazur::library;

// kSomeRefused covers refused import files, an export that matched nothing and any other
// std::exception.
enum Exit { kDone = 0, kSomeRefused = 1, kBadUsage = 2, kNoLibrary = 3 };

constexpr const char* kUsage =
    "usage: dazur-library [--library FILE] import PATH...\n"
    "       dazur-library [--library FILE] list [WORDS...]\n"
    "       dazur-library [--library FILE] export-dzr FOLDER [WORDS...]\n"
    "       dazur-library [--library FILE] export-syx FILE.syx [WORDS...]\n"
    "\n"
    "import      takes .dzr and .syx files, and folders of them (recursively), in batches of\n"
    "            250 files, each one transaction; prints a line after each batch committed and\n"
    "            the summary at the end.\n"
    "list        prints the entries whose names or tags have words beginning with WORDS, one a\n"
    "            line: id, part, name, tags, source, separated by tabs; a control character in\n"
    "            them is written as \\n, \\t, \\r, \\xHH or \\uHHHH, a backslash as \\\\.\n"
    "export-dzr  writes those entries as .dzr files (backups as .syx) into FOLDER.\n"
    "export-syx  writes them as one .syx file.\n"
    "            Where nothing matches, nothing is written (exit status 1).\n"
    "\n"
    "The library is $DAZUR_LIBRARY, else ~/.local/share/dazur/library.sqlite, as for dazur. One\n"
    "that may not be written is opened for reading: list and the exports work, import does not.\n"
    "Texts from dazur come in dazur's language (Language= in dazur.ini, else the desktop's).\n"
    "Exit status: 0 done, 1 some files refused or nothing matched, 2 bad arguments, 3 the\n"
    "library cannot be used (or, read only, not changed).\n";

// A field of a listing line as one line: a line break or a tab in a source path would make
// another line or another column of it.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  auto hex = [&line](const char* format, unsigned value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, format, value);
    line += digits;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Past the end of the text this returns 0, so a multibyte sequence cut short matches neither
    // test below and is copied byte by byte.
    const auto next = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    // Doubling the backslash first keeps the escapes unambiguous: a literal "\n" in a name comes
    // out as "\\n".
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      hex("\\x%02X", c);
    } else if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {  // U+0080 .. U+009F
      hex("\\u%04X", next(1));
      i += 1;
    } else if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {  // line, paragraph separator
      hex("\\u%04X", 0x2000u + (next(2) - 0x80u));
      i += 2;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line;
}

int Fail(int code, const std::string& text) {
  std::fprintf(stderr, "dazur-library: %s\n", text.c_str());
  return code;
}

// This collects the ids of every entry matching words, in the order Rows returns them, by reading
// the selection in pages of 500 until its count is reached.
std::vector<std::int64_t> Matching(Library& library, const std::string& words) {
  const Selection selection = library.Select({.text = words});
  std::vector<std::int64_t> ids;
  for (std::int64_t offset = 0; offset < selection.count; offset += 500) {
    for (const Entry& entry : library.Rows(selection, offset, 500)) ids.push_back(entry.id);
  }
  return ids;
}

int Run(const std::vector<std::string>& args) {
  std::filesystem::path file;
  std::size_t i = 0;
  // --help is recognised only as the first argument; after --library it counts as an unknown
  // command.
  if (i < args.size() && (args[i] == "--help" || args[i] == "-h")) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  // --library has to come before the command. The path is taken as it stands, and an empty one
  // means the default library.
  if (i < args.size() && args[i] == "--library") {
    if (i + 1 >= args.size()) return Fail(kBadUsage, "--library needs a file (see --help)");
    file = args[i + 1];
    i += 2;
  }
  if (i >= args.size()) return Fail(kBadUsage, "say import, list, export-dzr or export-syx (see --help)");
  const std::string command = args[i++];
  std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  // The arguments from index from onwards are joined with single spaces into one search text.
  auto words = [](const std::vector<std::string>& list, std::size_t from) {
    std::string text;
    for (std::size_t k = from; k < list.size(); ++k) text += (text.empty() ? "" : " ") + list[k];
    return text;
  };

  Library library(file.empty() ? Library::DefaultFile() : file);
  try {
    // A library that cannot be opened ends the run with exit status 3 before any command is tried.
    library.Open();
  } catch (const LibraryError& error) {
    return Fail(kNoLibrary, error.what());
  }
  try {
    if (command == "import") {
      if (rest.empty()) return Fail(kBadUsage, "import needs files or folders");
      LibraryImport import(library, std::vector<std::filesystem::path>(rest.begin(), rest.end()));
      import.OnCommitted = [](std::size_t read) {
        std::printf("committed %zu\n", read);
        std::fflush(stdout);
      };
      // Step is called until it returns false. OnCommitted prints the running count of files read
      // after each committed batch.
      while (import.Step()) {
      }
      std::printf("%s\n", ImportSummary(import.Report()).c_str());
      // Refusals are listed in the summary, and any refusal gives exit status 1.
      return import.Report().refused.empty() ? kDone : kSomeRefused;
    }
    if (command == "list") {
      // The search text is every word after the command, the same selection that Matching makes
      // for the exports.
      const Selection selection = library.Select({.text = words(rest, 0)});
      for (std::int64_t offset = 0; offset < selection.count; offset += 500) {
        for (const Entry& e : library.Rows(selection, offset, 500)) {
          std::printf("%lld\t%s\t%s\t%s\t%s\n", static_cast<long long>(e.id), OneLine(PartText(e.part)).c_str(),
                      OneLine(e.name).c_str(), OneLine(e.tags).c_str(), OneLine(e.source).c_str());
        }
      }
      return kDone;
    }
    // rest[0] is the destination and the search words start at index 1. An export command without
    // a destination falls through to the unexpected-argument failure below.
    if ((command == "export-dzr" || command == "export-syx") && !rest.empty()) {
      const std::string wanted = words(rest, 1);
      const std::vector<std::int64_t> ids = Matching(library, wanted);
      // An export of nothing would leave an empty file where the user's backup may have been.
      if (ids.empty()) {
        return Fail(kSomeRefused, (wanted.empty() ? std::string("the library is empty")
                                                  : "no entry matches '" + wanted + "'") +
                                      "; " + rest[0] + " not written");
      }
      if (command == "export-syx") {
        ExportToSyx(library, ids, rest[0]);
        std::printf("%zu entries written to %s\n", ids.size(), rest[0].c_str());
        return kDone;
      }
      // The folder export can refuse single files, which are printed one per line with their
      // reasons, while the rest are still written.
      const ExportReport report = ExportToFolder(library, ids, rest[0]);
      std::printf("%zu files written\n", report.written);
      for (const FileRefusal& r : report.refused) std::printf("%s: %s\n", r.file.c_str(), r.reason.c_str());
      return report.refused.empty() ? kDone : kSomeRefused;
    }
  } catch (const LibraryError& error) {
    return Fail(kNoLibrary, error.what());
  } catch (const std::exception& error) {
    return Fail(kSomeRefused, error.what());
  }
  // This is reached by an unknown command, or by export-dzr or export-syx without a destination.
  return Fail(kBadUsage, "unexpected argument '" + command + "' (see --help)");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The application name is set to the editor's before the translators are installed and Run opens
  // the library.
  QCoreApplication::setApplicationName("dazur");
  dazur::InstallToolTranslators();
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
