/*
 * Moves library entries between files and the library. LibraryImport is driven by repeated Step
 * calls. While looking_ is set, Look expands the given paths into a sorted, duplicate-free list of
 * files, walking folders a share at a time through walk_. After that, AddBatch reads the list in
 * slices, hands each slice to Library::AddAll and counts the results into report_. Cancel and the
 * end of the list both set done_, after which Step does nothing. ImportSummary turns a report into
 * German text, and the two export functions write entries back out as separate files or as one
 * .syx file.
 */
#include "library/LibraryFiles.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "app/FileAccess.h"
#include "app/QtText.h"
#include "backup/SyxFile.h"

namespace dazur::library {
namespace {

// Paths for reports and messages, converted from the local 8-bit encoding to std::string through
// QString.
std::string Text(const std::filesystem::path& file) { return QString::fromLocal8Bit(file.string()).toStdString(); }

}  // namespace

// Keeps the folder iterator out of the header; a null walk_ means no folder is being walked at the
// moment.
struct LibraryImport::Walk {
  std::filesystem::recursive_directory_iterator it;
};

LibraryImport::LibraryImport(Library& library, std::vector<std::filesystem::path> paths)
    : library_(library), paths_(std::move(paths)) {
  // The source column says where a sound came from: a path relative to a shell's folder of the
  // moment would mean nothing later.
  for (std::filesystem::path& path : paths_) {
    std::error_code error;
    // If absolute fails, the path stays as given. On success, the normalized form lets sort and
    // unique in Look treat a file named directly and the same file found inside a named folder as
    // one.
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error) path = absolute.lexically_normal();
  }
}

LibraryImport::~LibraryImport() = default;

// The next Step returns false at once, so no further batch is read; entries from earlier batches
// stay in the library.
void LibraryImport::Cancel() {
  report_.cancelled = true;
  done_ = true;
}

// All looking Steps come first, then the batches. For example, with one named folder of 3 files,
// the first call walks it and ends looking; the second adds one batch and returns false.
bool LibraryImport::Step() {
  if (done_) return false;
  if (looking_) {
    Look();
  } else {
    AddBatch();
  }
  return !done_;
}

void LibraryImport::Look() {
  std::size_t looked = 0;
  // looked counts folder entries and named paths alike, so one Step handles at most kLookPerStep
  // of them; ending a folder's walk costs nothing.
  while (looked < kLookPerStep) {
    if (walk_) {
      std::error_code error;
      const auto end = std::filesystem::recursive_directory_iterator();
      if (walk_->it == end) {
        walk_.reset();
        continue;
      }
      const std::filesystem::path file = walk_->it->path();
      // Inside folders only the two kinds of file count; anything else is none of the import's business.
      if (walk_->it->is_regular_file(error) && (IsDzrName(file) || IsSyxName(file))) files_.push_back(file);
      ++looked;
      // Increment with an error_code, so an unreadable subfolder gives a refusal instead of an
      // exception; skip_permission_denied already passes over folders that cannot be opened for
      // lack of rights.
      walk_->it.increment(error);
      if (error) {
        // The rest of that folder cannot be read; what was found so far is imported.
        report_.refused.push_back({Text(file.parent_path()), FileErrorText(error.value())});
        walk_.reset();
      }
      continue;
    }
    if (nextPath_ == paths_.size()) {
      // The files in a steady order: names and duplicates come out the same at every import.
      std::sort(files_.begin(), files_.end());
      files_.erase(std::unique(files_.begin(), files_.end()), files_.end());
      looking_ = false;
      // With nothing to read, the import ends here, so Step returns false without an empty batch.
      if (files_.empty()) done_ = true;
      return;
    }
    const std::filesystem::path& path = paths_[nextPath_++];
    std::error_code error;
    // A path whose check fails counts as no folder. The symlink_status test then sees a dangling
    // link as a link, not as not_found, so such a link is read and refused with the read's reason.
    if (std::filesystem::is_directory(path, error)) {
      auto walk = std::make_unique<Walk>();
      walk->it = std::filesystem::recursive_directory_iterator(
          path, std::filesystem::directory_options::skip_permission_denied, error);
      // A folder that cannot be opened is refused as a whole, and the next path is taken.
      if (error) {
        report_.refused.push_back({Text(path), FileErrorText(error.value())});
      } else {
        walk_ = std::move(walk);
      }
    } else if (const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
               status.type() == std::filesystem::file_type::not_found) {
      // Nothing there: said as such, and no batch is made for it.
      report_.refused.push_back({Text(path), FileErrorText(ENOENT)});
    } else {
      files_.push_back(path);  // a file named is read whatever it is called, and refused with a reason
    }
    ++looked;
  }
}

void LibraryImport::AddBatch() {
  // Takes up to kBatchFiles files from nextFile_. With 600 files the slices are 0–250, 250–500 and
  // 500–600, and the third one sets done_.
  const std::size_t end = std::min(files_.size(), nextFile_ + kBatchFiles);
  std::vector<Addition> additions;
  // A file that fails to read is refused with its reason, and the rest of the slice still goes
  // into the same AddAll call.
  for (std::size_t k = nextFile_; k < end; ++k) {
    try {
      std::vector<Addition> found = ReadItems(files_[k]);
      additions.insert(additions.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    } catch (const FileError& error) {
      report_.refused.push_back({Text(files_[k]), error.Text()});
    } catch (const std::exception& error) {
      report_.refused.push_back({Text(files_[k]), error.what()});
    }
  }
  // If this throws, nextFile_ and filesRead are not advanced past this slice.
  const std::vector<AddResult> results = library_.AddAll(additions);
  // Every result that is not Added counts as known; nameAdded is counted only among those.
  for (const AddResult& result : results) {
    if (result.outcome == AddResult::Outcome::Added) {
      ++report_.added;
    } else {
      ++report_.known;
      if (result.nameAdded) ++report_.namesAdded;
    }
  }
  // Refused files count as read too, so filesRead reaches files_.size() at the end.
  report_.filesRead += end - nextFile_;
  nextFile_ = end;
  if (nextFile_ == files_.size()) done_ = true;
  // Called after done_ may have been set, so the last call reports the full count.
  if (OnCommitted) OnCommitted(report_.filesRead);
}

// With added 12, known 3, namesAdded 2 and one refusal this gives "12 hinzugefügt, 3 schon
// vorhanden (2 neue Namen als Tag), 1 abgelehnt:" plus a "file: reason" line. With 25 refusals and
// maxListed 20, it ends with "... und 5 weitere".
std::string ImportSummary(const ImportReport& report, std::size_t maxListed) {
  QString text = TrQ("Library", "%1 hinzugefügt, %2 schon vorhanden").arg(report.added).arg(report.known);
  if (report.namesAdded > 0) {
    text += TrQ("Library", " (%1 neue Namen als Tag)").arg(report.namesAdded);
  }
  text += TrQ("Library", ", %1 abgelehnt").arg(report.refused.size());
  if (report.cancelled) text = TrQ("Library", "Abgebrochen: ") + text;
  for (std::size_t k = 0; k < report.refused.size() && k < maxListed; ++k) {
    text += (k == 0 ? ":\n" : "\n") + QString::fromStdString(report.refused[k].file) + ": " +
            QString::fromStdString(report.refused[k].reason);
  }
  if (report.refused.size() > maxListed) {
    text += "\n" + TrQ("Library", "... und %1 weitere").arg(report.refused.size() - maxListed);
  }
  return text.toStdString();
}

ExportReport ExportToFolder(Library& library, std::span<const std::int64_t> ids, const std::filesystem::path& folder) {
  // The folder is the user's one choice: what is wrong with it is said once, not once per entry.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    throw FileError(Arg(Tr("dazur", "Ordner %1 nicht gefunden"), {Text(folder)}), ENOENT);
  }
  if (error) throw FileError(FileErrorText(error.value()), folder, error.value());
  if (status.type() != std::filesystem::file_type::directory) {
    throw FileError(Arg(Tr("dazur", "%1 ist kein Ordner"), {Text(folder)}), ENOTDIR);
  }
  ExportReport report;
  // Ids with no entry are skipped without a refusal.
  for (const std::int64_t id : ids) {
    const std::optional<Entry> entry = library.Find(id);
    if (!entry) continue;
    const Item item = library.Content(id);
    const bool syx = item.kind == Kind::Backup;
    const std::string extension = syx ? ".syx" : ".dzr";
    const std::string base = FileNameOf(entry->name);
    std::filesystem::path file = folder / (base + extension);
    std::error_code error;
    // Takes the first free name: with "Kick.dzr" and "Kick 2.dzr" present, the file becomes "Kick
    // 3.dzr".
    for (int n = 2; std::filesystem::exists(file, error); ++n) {
      file = folder / (base + " " + std::to_string(n) + extension);
    }
    try {
      if (syx) {
        std::vector<std::uint8_t> bytes;
        for (const backup::Message& m : SyxMessages(item, 0)) bytes.insert(bytes.end(), m.begin(), m.end());
        ReplaceFile(file, bytes);
      } else {
        ReplaceFile(file, DzrBytes(item));
      }
      ++report.written;
    } catch (const FileError& e) {
      report.refused.push_back({Text(file), e.Text()});
    } catch (const std::exception& e) {
      // Errors other than FileError name the entry, not the file.
      report.refused.push_back({entry->name, e.what()});
    }
  }
  return report;
}

void ExportToSyx(Library& library, std::span<const std::int64_t> ids, const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t nextSet = 0;
  for (const std::int64_t id : ids) {
    const Item item = library.Content(id);
    // nextSet counts the sets written so far and is each set's address. The limit is checked
    // before a set's messages are added, so the function throws before any file is touched.
    if (item.kind == Kind::PercSet && nextSet == backup::kPercSets) {
      throw std::runtime_error(TrQ("Library", "Eine .syx-Datei fasst höchstens 20 Perc.Sets").toStdString());
    }
    for (const backup::Message& m : SyxMessages(item, nextSet)) bytes.insert(bytes.end(), m.begin(), m.end());
    if (item.kind == Kind::PercSet) ++nextSet;
  }
  // The size is checked only after all messages are gathered, and only then is the file replaced.
  if (bytes.size() > backup::kMaxSyxFileBytes) {
    throw std::runtime_error(TrQ("Library", "Die .syx-Datei würde größer als 1 MB").toStdString());
  }
  ReplaceFile(file, bytes);
}

}  // namespace dazur::library
