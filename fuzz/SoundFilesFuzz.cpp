// Any bytes as a sound file or a percussion set file: either refused with the file layer's text,
// or, being exactly of the kind's length, taken byte for byte, every byte in its range and a sound
// of a part.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "editor/SoundFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dazur;
  // A block of exactly the file's length, so a read past its end is seen.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const std::span<const std::uint8_t> file(bytes.get(), size);
  auto refused = [](const FileError& error) {
    const std::string& text = error.Text();
    if (text != kPastEndOfFileText && text != kBadContentText) fuzz::Fail("refused with another text");
  };
  try {
    const SoundPartRecord record = ParseSoundFile(file);
    if (size != kSoundFileSize) fuzz::Fail("a sound file of another length was taken");
    if (record[0] < kKick || record[0] > kBass || SoundFilePart(file) != record[0]) fuzz::Fail("a sound of no part was taken");
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (record[i] != file[i] || record[i] > 0x7F) fuzz::Fail("sound record not the file's bytes");
    }
  } catch (const FileError& error) {
    refused(error);
  }
  try {
    const PercSet set = ParsePercSet(file);
    if (size != kPercSetFileSize) fuzz::Fail("a perc set file of another length was taken");
    for (std::size_t slot = 0; slot < set.size(); ++slot) {
      for (std::size_t j = 0; j < set[slot].size(); ++j) {
        const std::uint8_t b = set[slot][j];
        if (b != file[slot * set[slot].size() + j] || b > 0x0F) fuzz::Fail("perc set not the file's nibbles");
      }
    }
  } catch (const FileError& error) {
    refused(error);
  }
  return 0;
}
