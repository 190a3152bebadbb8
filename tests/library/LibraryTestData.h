#pragma once
// Sounds, sets and files for the library's tests: each made from a seed, so that two seeds give
// two contents and one seed always the same.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DeviceState.h"
#include "backup/SyxFile.h"
#include "editor/SoundParameters.h"
#include "library/Library.h"
#include "settings/EffectParameters.h"
#include "settings/PercSetParameters.h"

namespace dazur::test {

// A number brought into what a parameter can hold, as varied as its range lets it be.
inline std::uint8_t Within(ValueRange range, std::size_t value) {
  return static_cast<std::uint8_t>(range.min + static_cast<int>(value % static_cast<std::size_t>(range.max - range.min + 1)));
}

// Seeds 0 .. 16383 give as many sounds of a part, each value one its parameter can hold.
inline SoundPartRecord SeededSound(int part, int seed) {
  SoundPartRecord record{};
  record[0] = static_cast<std::uint8_t>(part);
  record[1] = static_cast<std::uint8_t>(seed & 0x7F);
  record[2] = static_cast<std::uint8_t>((seed >> 7) & 0x7F);
  for (std::size_t i = 3; i < record.size(); ++i) {
    record[i] = Within(SoundValueRange(part, static_cast<std::uint8_t>(i - 1)), static_cast<std::size_t>(seed) * 7 + i * 3);
  }
  return record;
}

inline PercSet SeededSet(int seed) {
  PercSet set{};
  for (std::size_t slot = 0; slot < set.size(); ++slot) {
    for (std::uint8_t p = 0; p < set[slot].size() / 2; ++p) {
      const std::uint8_t value = Within(PercSetValueRange(p), static_cast<std::size_t>(seed) * 16 + slot * 5 + p);
      set[slot][2 * p] = value >> 4;
      set[slot][2 * p + 1] = value & 0x0F;
    }
  }
  return set;
}

inline backup::DeviceBackup SeededBackup(int seed) {
  backup::DeviceBackup backup;
  for (std::size_t p = 0; p < backup.system.size(); ++p) backup.system[p] = static_cast<std::uint8_t>((seed + p) % 2);
  for (std::size_t p = 0; p < backup.effects.size(); ++p) {
    backup.effects[p] = Within(EffectValueRange(static_cast<std::uint8_t>(0x09 + p)), static_cast<std::size_t>(seed) + p * 11);
  }
  for (int part = kKick; part <= kBass; ++part) {
    const SoundPartRecord record = SeededSound(part, seed + part);
    SoundDumpParameters sound;
    std::copy(record.begin() + 1, record.end(), sound.begin());
    backup.sounds[static_cast<std::size_t>(part - 1)] = sound;
  }
  backup.SetPercSet(3, SeededSet(seed));
  return backup;
}

// An addition as an import of a file of that name makes it.
inline library::Addition Named(library::Item item, const std::string& name, const std::string& tags = {}) {
  return {.item = std::move(item), .name = name, .tags = tags, .source = "/sounds/" + name + ".dzr", .asked = true,
          .namedAfterFile = true};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name a query finds, in the query's order, read page by page.
inline std::vector<std::string> Names(library::Library& library, const library::Query& query, int page = 64) {
  const library::Selection selection = library.Select(query);
  std::vector<std::string> names;
  for (std::int64_t offset = 0; offset < selection.count; offset += page) {
    for (const library::Entry& e : library.Rows(selection, offset, page)) names.push_back(e.name);
  }
  return names;
}

}  // namespace dazur::test
