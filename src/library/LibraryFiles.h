#pragma once
// Files in and out of the library. An import takes files and whole folders of .dzr and .syx
// files (folders recursively) a share at a time, so that a window stays responsive and can cancel:
// first it looks for the files, then it reads and adds them in batches, each batch one
// transaction. A program killed midway keeps every batch committed before. An export writes
// entries as .dzr files into a folder or as one .syx file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "library/Library.h"

namespace dazur::library {

struct FileRefusal {
  std::string file;
  std::string reason;  // German, as the file layer says it
};

struct ImportReport {
  std::size_t filesRead = 0;
  std::size_t added = 0;       // entries new in the library
  std::size_t known = 0;       // entries whose content was there already
  std::size_t namesAdded = 0;  // of those, how many took the file's name as a tag
  std::vector<FileRefusal> refused;
  bool cancelled = false;
};

class LibraryImport {
 public:
  // Files per batch, and folder entries looked at per step while looking.
  static constexpr std::size_t kBatchFiles = 250;
  static constexpr std::size_t kLookPerStep = 2000;

  LibraryImport(Library& library, std::vector<std::filesystem::path> paths);
  ~LibraryImport();

  // One share of the work: looks through folders, or reads one batch of files and adds what they
  // hold in one transaction. Returns false once all is done (or cancelled). A library that fails
  // raises LibraryError; that batch is not added, the ones before stay.
  bool Step();
  // Stops before the next batch; what was added stays.
  void Cancel();

  bool Looking() const { return looking_; }
  std::size_t FilesFound() const { return files_.size(); }
  std::size_t FilesRead() const { return report_.filesRead; }
  const ImportReport& Report() const { return report_; }

  // After each committed batch, with the files read so far.
  std::function<void(std::size_t filesRead)> OnCommitted;

 private:
  void Look();
  void AddBatch();

  Library& library_;
  std::vector<std::filesystem::path> paths_;
  std::size_t nextPath_ = 0;
  struct Walk;
  std::unique_ptr<Walk> walk_;
  std::vector<std::filesystem::path> files_;
  std::size_t nextFile_ = 0;
  bool looking_ = true;
  bool done_ = false;
  ImportReport report_;
};

// "12 hinzugefügt, 3 schon vorhanden (2 neue Namen als Tag), 1 abgelehnt:" and a line per
// refused file, at most maxListed of them.
std::string ImportSummary(const ImportReport& report, std::size_t maxListed = 20);

struct ExportReport {
  std::size_t written = 0;
  std::vector<FileRefusal> refused;
};
// Each entry as a file of its own in folder: sounds and sets as .dzr, backups as .syx, named
// after the entry. A name already taken gets a number (" 2"); no file is ever replaced. A folder
// that is missing or is no folder raises FileError before anything is written.
ExportReport ExportToFolder(Library& library, std::span<const std::int64_t> ids, const std::filesystem::path& folder);
// The entries in one .syx file, in the order given: each sound as a block write into its part,
// the sets addressed to sets 0, 1, ... (at most 20), backups as they are. Raises on failure; the
// file is written whole or not at all.
void ExportToSyx(Library& library, std::span<const std::int64_t> ids, const std::filesystem::path& file);

}  // namespace dazur::library
