// dazur-library: the library of sounds, perc sets and backups from a shell, without a display.
// The same database, import and export as the editor's "Bibliothek" window.
#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "library/Library.h"
#include "library/LibraryFiles.h"

namespace {

using namespace dazur::library;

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
    "            line: id, part, name, tags, source.\n"
    "export-dzr  writes those entries as .dzr files (backups as .syx) into FOLDER.\n"
    "export-syx  writes them as one .syx file.\n"
    "\n"
    "The library is $DAZUR_LIBRARY, else ~/.local/share/dazur/library.sqlite, as for dazur.\n"
    "Exit status: 0 done, 1 some files refused, 2 bad arguments, 3 the library cannot be used.\n";

int Fail(int code, const std::string& text) {
  std::fprintf(stderr, "dazur-library: %s\n", text.c_str());
  return code;
}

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
  if (i < args.size() && (args[i] == "--help" || args[i] == "-h")) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (i < args.size() && args[i] == "--library") {
    if (i + 1 >= args.size()) return Fail(kBadUsage, "--library needs a file (see --help)");
    file = args[i + 1];
    i += 2;
  }
  if (i >= args.size()) return Fail(kBadUsage, "say import, list, export-dzr or export-syx (see --help)");
  const std::string command = args[i++];
  std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  auto words = [](const std::vector<std::string>& list, std::size_t from) {
    std::string text;
    for (std::size_t k = from; k < list.size(); ++k) text += (text.empty() ? "" : " ") + list[k];
    return text;
  };

  Library library(file.empty() ? Library::DefaultFile() : file);
  try {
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
      while (import.Step()) {
      }
      std::printf("%s\n", ImportSummary(import.Report()).c_str());
      return import.Report().refused.empty() ? kDone : kSomeRefused;
    }
    if (command == "list") {
      const Selection selection = library.Select({.text = words(rest, 0)});
      for (std::int64_t offset = 0; offset < selection.count; offset += 500) {
        for (const Entry& e : library.Rows(selection, offset, 500)) {
          std::printf("%lld\t%s\t%s\t%s\t%s\n", static_cast<long long>(e.id), PartText(e.part).c_str(), e.name.c_str(),
                      e.tags.c_str(), e.source.c_str());
        }
      }
      return kDone;
    }
    if ((command == "export-dzr" || command == "export-syx") && !rest.empty()) {
      const std::vector<std::int64_t> ids = Matching(library, words(rest, 1));
      if (command == "export-syx") {
        ExportToSyx(library, ids, rest[0]);
        std::printf("%zu entries written to %s\n", ids.size(), rest[0].c_str());
        return kDone;
      }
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
  return Fail(kBadUsage, "unexpected argument '" + command + "' (see --help)");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("dazur");
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
