// Any bytes as a .syx file: either refused whole with the format's text naming a byte inside the
// file (or the 1 MB limit), or taken as messages that are the file's bytes back to back and that
// the writer gives back unchanged once each value is set only once.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "backup/SyxFile.h"
#include "editor/SoundFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dazur;
  using namespace dazur::backup;
  // A block of exactly the file's length, so a read past its end is seen.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const std::span<const std::uint8_t> file(bytes.get(), size);
  SyxContents contents;
  try {
    contents = ParseSyx(file);
  } catch (const FileError& error) {
    const std::string text = error.what();
    const std::string prefix = std::string(kBadSyxText) + ": Byte ";
    if (text.rfind(prefix, 0) != 0) fuzz::Fail("refused with another text");
    const std::size_t offset = std::stoul(text.substr(prefix.size()));
    if (offset > size) fuzz::Fail("the bad byte lies past the file");
    return 0;
  }
  std::vector<std::uint8_t> joined;
  for (const Message& m : contents.messages) joined.insert(joined.end(), m.begin(), m.end());
  if (joined != std::vector<std::uint8_t>(file.begin(), file.end())) fuzz::Fail("messages are not the file");
  if (BackupOf(contents.messages) != contents.backup) fuzz::Fail("the messages set something else");
  const std::vector<std::uint8_t> written = SyxBytes(contents.backup);
  if (ParseSyx(written).backup != contents.backup) fuzz::Fail("what was read is not written back");
  if (written.size() > size) fuzz::Fail("writing what was read made it longer");
  return 0;
}
