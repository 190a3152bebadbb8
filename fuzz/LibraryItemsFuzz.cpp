// Any bytes as a file to import into the library, as .dzr and as .syx: either refused with a
// FileError, or taken as items each of which can go to the device (its content checks out, as
// a row read back from the database must) and exports again as what was read.
#include <cstring>
#include <memory>

#include "FuzzInput.h"
#include "app/FileAccess.h"
#include "library/LibraryItem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dazur;
  // A block of exactly the file's length, so a read past its end is seen.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const std::span<const std::uint8_t> file(bytes.get(), size);
  for (const bool syx : {false, true}) {
    std::vector<library::Addition> items;
    try {
      items = library::ItemsFromBytes(file, syx, "name", "/source");
    } catch (const FileError&) {
      continue;
    }
    if (items.empty()) fuzz::Fail("a file taken with nothing in it");
    for (const library::Addition& addition : items) {
      const library::Item& item = addition.item;
      switch (item.kind) {
        case library::Kind::Sound: {
          const SoundPartRecord record = library::RecordOf(item);
          if (!syx && std::vector<std::uint8_t>(record.begin(), record.end()) != std::vector<std::uint8_t>(file.begin(), file.end())) {
            fuzz::Fail("a .dzr sound that is not the file's bytes");
          }
          if (library::SyxMessages(item, 0).size() != 1) fuzz::Fail("a sound is not one block write");
          break;
        }
        case library::Kind::PercSet:
          library::PercSetOf(item);
          if (library::DzrBytes(item).size() != 144) fuzz::Fail("a set is not 144 bytes");
          break;
        case library::Kind::Backup:
          if (!syx) fuzz::Fail("a backup from a .dzr");
          if (library::BackupOf(item).messages.empty()) fuzz::Fail("an empty backup");
          break;
      }
    }
  }
  return 0;
}
