#pragma once
// What the library keeps: a sound (its part and 30 parameter bytes), a percussion set (its 144
// nibbles) or a device backup (its .syx bytes, in the order that restores the device). Items are
// known by a hash of their content, so the same sound is kept once whatever it was called. Here
// too: what a .dzr or .syx file holds as items, and the bytes an item is exported as.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "app/DeviceState.h"
#include "backup/SyxFile.h"

namespace dazur::library {

enum class Kind : std::uint8_t { Sound = 1, PercSet = 2, Backup = 3 };

// The listing's part column: the sound parts 1 .. 5, then these two.
inline constexpr int kPercSetPart = 6;
inline constexpr int kBackupPart = 7;

struct Item {
  Kind kind = Kind::Sound;
  int part = kKick;                   // 1 .. 5, kPercSetPart or kBackupPart
  std::vector<std::uint8_t> content;  // 30 sound parameters; 144 nibbles; a backup's .syx bytes
  bool operator==(const Item&) const = default;
};

// A part's sound: parameters 00 .. 1D, the record's bytes 1 .. 30.
Item SoundItem(int part, const SoundPartRecord& record);
Item PercSetItem(const PercSet& set);
// The backup's messages in restore order, so that the same backup is the same item however its
// file was ordered.
Item BackupItem(const backup::DeviceBackup& backup);

// The content back, checked: a row that is damaged must never reach the device. Raise
// std::runtime_error with a German text for an item that is not what its kind says.
SoundPartRecord RecordOf(const Item& item);  // byte 0 the part
PercSet PercSetOf(const Item& item);
backup::SyxContents BackupOf(const Item& item);

// What a backup lacks, by the names the backup window uses ("System", "Sound Snare", "PercSet 3"):
// empty for a complete backup and for a sound or set. A damaged one lacks nothing that can be said.
std::vector<std::string> MissingOf(const Item& item);
// The tag a backup that lacks something is kept with, "unvollständig", so that the listing shows
// it and a search finds it; what it lacks is the entry's tooltip.
std::string IncompleteTag();
// The tags an addition of the item starts with: IncompleteTag() for a backup that lacks something.
std::string TagsOf(const Item& item);

using Hash = std::array<std::uint8_t, 32>;
// SHA-256 over kind, part and content.
Hash ContentHash(const Item& item);

// An item on its way into the library, with what the library writes beside it.
struct Addition {
  Item item{};
  std::string name{};
  std::string tags{};    // comma-separated
  std::string source{};  // a file's path, "Gerät", "Zufall", ...
  // The user asked for it ("In Bibliothek", an import); otherwise it comes on its own, and only
  // while AutoLibrary is on.
  bool asked = false;
  // The name is a file's: worth keeping as a tag when the same content is there already under
  // another name. A made-up name ("Zufall <date>") is not.
  bool namedAfterFile = false;
};

// "Kick" .. "Bass", "Perc.Set", "Sicherung": the part column's text.
std::string PartText(int part);

// What a file holds, ready to add: a .dzr sound or set (told apart by length, 31 or 144 bytes), or
// a .syx file: with system or effects values a backup, else each sound and each whole perc set it
// holds. Named after the file; several items from one file are told apart by part and set.
// Raises FileError naming the file for a file that cannot be read or holds nothing to keep.
std::vector<Addition> ReadItems(const std::filesystem::path& file);
// The same from bytes already read; syx says which format they are. Raises FileError without a
// file name.
std::vector<Addition> ItemsFromBytes(std::span<const std::uint8_t> bytes, bool syx, const std::string& stem,
                                     const std::string& source);
// Whether a name says .dzr or .syx (any case).
bool IsDzrName(const std::filesystem::path& file);
bool IsSyxName(const std::filesystem::path& file);

// A sound or set as its .dzr file's bytes (31 or 144); a backup has none (raises std::runtime_error).
std::vector<std::uint8_t> DzrBytes(const Item& item);
// An item as SysEx messages: a sound's block write into its part, a set's 12 entries addressed
// to set, a backup's messages.
std::vector<backup::Message> SyxMessages(const Item& item, std::uint8_t set);
// A name made fit for a file name: no slash, no control character, not empty, not "." or "..".
std::string FileNameOf(const std::string& name);

}  // namespace dazur::library
