// Any settings file: reading never fails, and writing a name changes that name only. What was
// written reads back equal, the other key and any other section keep their values. Its bytes are
// the byte order mark and the text, and text taken as readable holds no NUL byte.
#include "FuzzInput.h"
#include "app/SettingsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dazur::settings_text;
  dazur::fuzz::FuzzInput in(data, size);
  const std::string value = in.TextUntil(0);
  const bool writeIn = in.Byte() % 2 == 0;
  const std::string text = in.Rest();
  const Body body = SplitBody(text);
  if (std::string(body.mark) + std::string(body.text) != text) dazur::fuzz::Fail("mark and text are not the file");
  if (body.readable && body.text.find('\0') != std::string_view::npos) dazur::fuzz::Fail("a NUL byte read as text");
  const char* key = writeIn ? "MidiIn" : "MidiOut";
  const char* other = writeIn ? "MidiOut" : "MidiIn";

  const Lookup otherBefore = Find(text, "Settings", other);
  const Lookup elsewhereBefore = Find(text, "Other", key);
  Find(text, "Settings", key);
  if (CheckValue(value) != ValueProblem::None) return 0;  // refused before any write

  const std::string written = WithValue(text, "Settings", key, value);
  const Lookup back = Find(written, "Settings", key);
  if (!back.found || back.problem != ValueProblem::None || back.value != value) {
    dazur::fuzz::Fail("a written name does not read back equal");
  }
  const Lookup otherAfter = Find(written, "Settings", other);
  if (otherAfter.found != otherBefore.found || otherAfter.value != otherBefore.value ||
      otherAfter.problem != otherBefore.problem) {
    dazur::fuzz::Fail("writing one key changed the other");
  }
  const Lookup elsewhereAfter = Find(written, "Other", key);
  if (elsewhereAfter.value != elsewhereBefore.value || elsewhereAfter.found != elsewhereBefore.found) {
    dazur::fuzz::Fail("writing changed another section");
  }
  // Writing the same again changes nothing more.
  if (WithValue(written, "Settings", key, value) != written) dazur::fuzz::Fail("a second write changed the file");
  return 0;
}
