// Any bytes as a message the monitor is to describe: it says something for each, reads nothing
// outside the message, and its hex column shows every byte or the first sixteen and the mark.
#include <cstring>
#include <memory>

#include "FuzzInput.h"
#include "monitor/MessageMeaning.h"
#include "monitor/MonitorModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dazur;
  // A block of exactly the message's length, so a read past its end is seen.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const std::span<const std::uint8_t> message(bytes.get(), size);
  if (monitor::MessageMeaning(message).isEmpty()) fuzz::Fail("a message without a meaning");
  const QString hex = monitor::HexBytes(message);
  if (hex.size() != static_cast<qsizetype>(size == 0 ? 0 : 3 * size - 1)) fuzz::Fail("not every byte in hex");
  const QString shown = monitor::HexBytes(message, monitor::MonitorModel::kShownBytes);
  if ((size > monitor::MonitorModel::kShownBytes) != shown.endsWith(QStringLiteral(" …"))) {
    fuzz::Fail("the mark of a shortened message is wrong");
  }
  monitor::LoggedMessage logged;
  logged.bytes.assign(message.begin(), message.end());
  logged.fate = static_cast<monitor::Fate>(size % 3);
  logged.error = "x";
  if (!monitor::MonitorModel::Meaning(logged).startsWith(monitor::MessageMeaning(message))) {
    fuzz::Fail("the meaning column lost the meaning");
  }
  return 0;
}
