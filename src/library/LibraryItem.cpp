/*
 * Converts between library items and the device's file formats. Items are built from sound
 * records, perc sets or backups. RecordOf, PercSetOf and BackupOf check them back into those forms
 * and turn any parse failure into one "damaged" error, and ContentHash hashes kind, part and
 * content. ReadItems reads a bounded file head and passes it to ItemsFromBytes. That function
 * tells .dzr content apart by length and .syx content by whether it carries system or effects
 * values, and hands the rest to SplitSyx. The export side turns items back into .dzr bytes, SysEx
 * messages and file names.
 */
#include "library/LibraryItem.h"

#include <QCryptographicHash>
#include <QString>
#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "app/FileAccess.h"
#include "app/QtText.h"
#include "app/Tr.h"
#include "backup/BackupSequence.h"
#include "editor/SoundFiles.h"

namespace dazur::library {
namespace {


// All the checks below share this one message, so a damaged row reads the same whichever test
// caught it.
[[noreturn]] void Damaged() { throw std::runtime_error(dazur::Tr("Library", "Der Eintrag der Bibliothek ist beschädigt")); }

// Compares the lowered file name, so "KICK.DZR" matches ".dzr"; a name shorter than the extension
// never matches.
bool EndsWithNoCase(const std::filesystem::path& file, std::string_view extension) {
  std::string name = file.filename().string();
  if (name.size() < extension.size()) return false;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.ends_with(extension);
}

// The sounds and whole sets of a .syx without system or effects values, in file order; a set
// is complete once each of its 12 notes came.
std::vector<Addition> SplitSyx(const backup::SyxContents& contents, const std::string& stem,
                               const std::string& source) {
  // label tells apart several items from one file when they are named below.
  struct Found {
    Item item;
    std::string label;  // "Kick", "Perc.Set 3"
  };
  std::vector<Found> found;
  // Sets still being filled, keyed by set number, with the notes seen so far. std::map keeps the
  // lowest set first for the error below.
  std::map<std::size_t, std::pair<PercSet, std::array<bool, kPercSlots>>> open;  // by set number
  // Moves a set to found as soon as its last note arrives, so sets appear in the order they were
  // completed.
  auto finish = [&](std::size_t set) {
    found.push_back({PercSetItem(open[set].first), PartText(kPercSetPart) + " " + std::to_string(set)});
    open.erase(set);
  };
  for (const backup::Message& message : contents.messages) {
    // Each message is decoded on its own, so a sound appears once for every message that carries
    // it, in file order.
    const backup::DeviceBackup one = backup::BackupOf(std::span<const backup::Message>(&message, 1));
    for (std::size_t part = 1; part <= one.sounds.size(); ++part) {
      if (!one.sounds[part - 1]) continue;
      // Byte 0, the part, stays zero: SoundItem keeps only bytes 1 .. 30.
      SoundPartRecord record{};
      std::copy(one.sounds[part - 1]->begin(), one.sounds[part - 1]->end(), record.begin() + 1);
      found.push_back({SoundItem(static_cast<int>(part), record), PartText(static_cast<int>(part))});
    }
    for (std::size_t set = 0; set < one.percSets.size(); ++set) {
      for (std::size_t slot = 0; slot < kPercSlots; ++slot) {
        if (!one.percSets[set][slot]) continue;
        auto& [table, seen] = open[set];
        // A note that comes again before its set is whole starts no second set: the later wins.
        table[slot] = *one.percSets[set][slot];
        seen[slot] = true;
        if (std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) finish(set);
      }
    }
  }
  // Any set still open makes the whole file fail, naming the lowest open set number and how many
  // notes it had.
  if (!open.empty()) {
    const auto& [set, pending] = *open.begin();
    const auto notes = std::count(pending.second.begin(), pending.second.end(), true);
    throw FileError(TrQ("Library", "Perc.Set %1 ist unvollständig (%2 von 12 Noten)")
                        .arg(set)
                        .arg(notes)
                        .toStdString());
  }
  std::vector<Addition> additions;
  std::map<std::string, int> used;
  for (Found& f : found) {
    std::string name = stem;
    // A single item takes the stem as its name. For a file "drums" holding two Kick sounds and set
    // 3, the names are "drums Kick", "drums Kick 2" and "drums Perc.Set 3".
    if (found.size() > 1) {
      const int n = ++used[f.label];
      name += " " + f.label + (n > 1 ? " " + std::to_string(n) : "");
    }
    additions.push_back({.item = std::move(f.item), .name = name, .source = source, .asked = true, .namedAfterFile = true});
  }
  return additions;
}

}  // namespace

// Drops byte 0 of the 31-byte record, so the part lives in Item::part and content holds the 30
// parameters.
Item SoundItem(int part, const SoundPartRecord& record) {
  return {Kind::Sound, part, std::vector<std::uint8_t>(record.begin() + 1, record.end())};
}

Item PercSetItem(const PercSet& set) {
  Item item{Kind::PercSet, kPercSetPart, {}};
  item.content.reserve(kPercSetFileSize);
  // Entries are joined in slot order, with room reserved for kPercSetFileSize bytes.
  for (const PercSetEntry& entry : set) item.content.insert(item.content.end(), entry.begin(), entry.end());
  return item;
}

Item BackupItem(const backup::DeviceBackup& backup) { return {Kind::Backup, kBackupPart, backup::SyxBytes(backup)}; }

SoundPartRecord RecordOf(const Item& item) {
  // Checks kind, part range and length before parsing. Byte 0 is rebuilt from part, so
  // ParseSoundFile sees a full .dzr image.
  if (item.kind != Kind::Sound || item.part < kKick || item.part > kBass || item.content.size() != 30) Damaged();
  SoundPartRecord record{};
  record[0] = static_cast<std::uint8_t>(item.part);
  std::copy(item.content.begin(), item.content.end(), record.begin() + 1);
  try {
    return ParseSoundFile(record);  // every byte a data byte
  } catch (const FileError&) {
    Damaged();
  }
}

PercSet PercSetOf(const Item& item) {
  if (item.kind != Kind::PercSet) Damaged();
  try {
    return ParsePercSet(item.content);
  } catch (const FileError&) {
    Damaged();
  }
}

backup::SyxContents BackupOf(const Item& item) {
  if (item.kind != Kind::Backup) Damaged();
  try {
    backup::SyxContents contents = backup::ParseSyx(item.content);
    // A backup that parses but holds no message counts as damaged too, so callers always get at
    // least one message.
    if (contents.messages.empty()) Damaged();
    return contents;
  } catch (const FileError&) {
    Damaged();
  }
}

std::vector<std::string> MissingOf(const Item& item) {
  if (item.kind != Kind::Backup) return {};
  std::vector<std::string> names;
  try {
    for (const backup::BackupItem& missing : backup::MissingItems(backup::ParseSyx(item.content).backup)) {
      names.push_back(backup::ItemName(missing));
    }
  } catch (const FileError&) {
    return {};
  }
  return names;
}

std::string IncompleteTag() { return dazur::Tr("Library", "unvollständig"); }

std::string TagsOf(const Item& item) { return MissingOf(item).empty() ? std::string() : IncompleteTag(); }

Hash ContentHash(const Item& item) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Kind and part go in as two leading bytes, so the same 30 parameters stored as Kick and as
  // Snare hash differently.
  const char head[] = {static_cast<char>(item.kind), static_cast<char>(item.part)};
  hash.addData(QByteArrayView(head, 2));
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(item.content.data()), static_cast<qsizetype>(item.content.size())));
  const QByteArray digest = hash.result();
  Hash result{};
  // SHA-256 gives exactly 32 bytes, the size of Hash.
  std::copy_n(digest.begin(), result.size(), result.begin());
  return result;
}

std::string PartText(int part) {
  switch (part) {
    case kKick: return dazur::Tr("Library", "Kick");
    case kSnare: return dazur::Tr("Library", "Snare");
    case kHihat: return dazur::Tr("Library", "Hihat");
    case kPercussion: return dazur::Tr("Library", "Perc");
    case kBass: return dazur::Tr("Library", "Bass");
    case kPercSetPart: return dazur::Tr("Library", "Perc.Set");
    case kBackupPart: return dazur::Tr("Library", "Sicherung");
    // Unknown parts show as their number.
    default: return std::to_string(part);
  }
}

bool IsDzrName(const std::filesystem::path& file) { return EndsWithNoCase(file, ".dzr"); }
bool IsSyxName(const std::filesystem::path& file) { return EndsWithNoCase(file, ".syx"); }

std::vector<Addition> ItemsFromBytes(std::span<const std::uint8_t> bytes, bool syx, const std::string& stem,
                                     const std::string& source) {
  if (syx) {
    const backup::SyxContents contents = backup::ParseSyx(bytes);
    // Any system or effects value makes the whole file one backup item; otherwise its sounds and
    // sets become items of their own.
    const bool device = std::any_of(contents.backup.system.begin(), contents.backup.system.end(),
                                    [](const auto& v) { return v.has_value(); }) ||
                        std::any_of(contents.backup.effects.begin(), contents.backup.effects.end(),
                                    [](const auto& v) { return v.has_value(); });
    if (device) {
      Item item = BackupItem(contents.backup);
      std::string tags = TagsOf(item);
      return {{.item = std::move(item), .name = stem, .tags = std::move(tags), .source = source, .asked = true,
               .namedAfterFile = true}};
    }
    std::vector<Addition> split = SplitSyx(contents, stem, source);
    // A .syx with no sound and no complete set is refused rather than added as nothing.
    if (split.empty()) throw FileError(dazur::Tr("Library", "Die Datei enthält nichts für das Gerät."));
    return split;
  }
  Item item;
  // Length alone decides between sound and set, and byte 0 of a sound file is its part.
  if (bytes.size() == kSoundFileSize) {
    const SoundPartRecord record = ParseSoundFile(bytes);
    item = SoundItem(record[0], record);
  } else if (bytes.size() == kPercSetFileSize) {
    item = PercSetItem(ParsePercSet(bytes));
  } else {
    throw FileError(dazur::Tr("dazur", kBadContentText));
  }
  return {{.item = std::move(item), .name = stem, .source = source, .asked = true, .namedAfterFile = true}};
}

std::vector<Addition> ReadItems(const std::filesystem::path& file) {
  const bool syx = IsSyxName(file);
  if (!syx && !IsDzrName(file)) throw FileError(dazur::Tr("Library", "Keine .dzr- oder .syx-Datei"), file);
  // One byte past what the format allows shows a file that is longer.
  const std::vector<std::uint8_t> bytes = ReadFileHead(file, syx ? backup::kMaxSyxFileBytes + 1 : kPercSetFileSize + 1);
  // Names are text: a file name in another encoding keeps what can be read of it.
  const std::string stem = QString::fromLocal8Bit(file.stem().string()).toStdString();
  const std::string source = QString::fromLocal8Bit(file.string()).toStdString();
  try {
    return ItemsFromBytes(bytes, syx, stem, source);
  } catch (const FileError& error) {
    // Rethrown with the file attached and the code kept, so import refusals name the file. For
    // example, a 145-byte .dzr is read as 145 bytes and fails the length test.
    throw FileError(error.Text(), file, error.Code());
  }
}

std::vector<std::uint8_t> DzrBytes(const Item& item) {
  if (item.kind == Kind::Sound) {
    const SoundPartRecord record = RecordOf(item);
    return {record.begin(), record.end()};
  }
  if (item.kind == Kind::PercSet) {
    // The stored bytes are returned as they are; the parse only rejects a damaged set.
    PercSetOf(item);  // checked
    return item.content;
  }
  throw std::runtime_error(dazur::Tr("Library", "Eine Sicherung gibt es nur als .syx-Datei"));
}

std::vector<backup::Message> SyxMessages(const Item& item, std::uint8_t set) {
  switch (item.kind) {
    // A sound goes into its own part; set is used only for perc sets.
    case Kind::Sound: return {backup::SoundMessage(item.part, RecordOf(item))};
    case Kind::PercSet: return backup::PercSetMessages(set, PercSetOf(item));
    case Kind::Backup: break;
  }
  // Backup falls through the switch to here.
  return BackupOf(item).messages;
}

std::string FileNameOf(const std::string& name) {
  // simplified trims and collapses runs of whitespace, so "  a   b " becomes "a b".
  QString text = QString::fromStdString(name).simplified();
  for (QChar& c : text) {
    if (c == '/' || c == '\\' || c.category() == QChar::Other_Control) c = '_';
  }
  // Room for a number and the extension within the usual 255 bytes.
  while (text.toUtf8().size() > 200) text.chop(1);
  // For example, " ../x " becomes "../x", then ".._x", and the check below makes it "_.._x".
  if (text.isEmpty() || text == "." || text == "..") text = TrQ("Library", "Ohne Namen");
  if (text.startsWith('.')) text.prepend('_');  // no hidden files
  return text.toStdString();
}

}  // namespace dazur::library
