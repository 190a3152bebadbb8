/*
 * Plays the device's side of the SysEx protocol: Receive checks the frame, answers the identity
 * request itself, hands data sets to DataSet, which writes the public memory arrays, and hands
 * dump requests to Dump, which reads them back into one reply. Both address memory the same way by
 * section and part: section 0 part 0 is system, section 1 part 0 the effects, section 1 parts 1 ..
 * kParts the sounds, and each perc section holds one set.
 */
#include "device/SimulatedDevice.h"

#include <algorithm>

namespace dazur::device {
namespace {

constexpr std::uint8_t kHeader[] = {0xF0, 0x3F, 0x00, 0x25};
constexpr std::uint8_t kDataSet = 0x44, kDumpRequest = 0x52;
constexpr std::uint8_t kFirstPercSection = 0x50;

bool IsPercSection(std::uint8_t section) {
  // With 20 sets, perc sections run 0x50 .. 0x63, each mapping to percSets[section - 0x50].
  return section >= kFirstPercSection && section < kFirstPercSection + SimulatedDevice::kPercSets;
}

// Writes values[i] to block[first + i] as far as the block reaches.
template <std::size_t N>
void Store(std::array<std::uint8_t, N>& block, std::size_t first, const std::uint8_t* values, std::size_t count) {
  // Bytes past the block's end are dropped.
  for (std::size_t i = 0; i < count && first + i < N; ++i) block[first + i] = values[i];
}

Message DumpHeader(std::uint8_t section, std::uint8_t part) {
  return {0xF0, 0x3F, 0x00, 0x25, kDataSet, section, part, 0x00};
}

std::uint8_t Digit(const std::string& text, std::size_t at) {
  // Missing or non-digit characters read as 0, so "1.2" gives 1, 2 and 0.
  return at < text.size() && text[at] >= '0' && text[at] <= '9' ? static_cast<std::uint8_t>(text[at] - '0') : 0;
}

}  // namespace

std::array<std::uint8_t, SimulatedDevice::kSoundParams> SimulatedDevice::FactorySound(int part) {
  std::array<std::uint8_t, kSoundParams> p{};
  // Parts 1, 2, 3 and 5 get waves 0, 1, 2 and 4.
  p[0x02] = static_cast<std::uint8_t>(part == 4 ? 0 : part - 1);  // wave (perc set for Percussion)
  p[0x03] = 100;  // level
  p[0x04] = 64;   // pan
  p[0x07] = 100;  // mix level
  p[0x08] = 64;   // tune
  p[0x0A] = 27;   // filter drive
  p[0x0B] = 127;  // cutoff
  p[0x0E] = 64;   // decay
  p[0x0F] = 127;  // sustain
  p[0x10] = 32;   // release
  p[0x15] = 60;   // LFO rate
  p[0x1D] = 64;   // accent
  return p;
}

SimulatedDevice::SimulatedDevice(DeviceIdentity identity) : identity_(std::move(identity)) {
  system[1] = 1;  // local control on
  effects = {0, 0, 0, 0, 0, 0, 0, 0, 0,          // not used by the editor
             0, 64, 64, 32, 0, 64, 32, 64, 40, 40,  // FX1 type, level, time, feedback; FX2 ...
             64, 64, 64, 64};                    // EQ gains and frequencies
  for (std::size_t part = 0; part < kParts; ++part) parts[part] = FactorySound(static_cast<int>(part + 1));
  for (auto& set : percSets) {
    for (std::size_t slot = 0; slot < kPercSlots; ++slot) {
      set[slot] = {static_cast<std::uint8_t>(slot), 100, 64, 0, 0, 64};
    }
  }
}

std::vector<Message> SimulatedDevice::Receive(const std::uint8_t* bytes, std::size_t length) {
  // The length test comes first so that bytes[length - 1] is in range.
  if (length < 6 || bytes[0] != 0xF0 || bytes[length - 1] != 0xF7) return {};
  // Any byte above 0x7F inside the frame rejects the whole message.
  if (std::any_of(bytes + 1, bytes + length - 1, [](std::uint8_t b) { return b > 0x7F; })) return {};
  // Universal identity request, to our device number or to all (7F).
  if (length == 6 && bytes[1] == 0x7E && (bytes[2] == 0x00 || bytes[2] == 0x7F) && bytes[3] == 0x06 &&
      bytes[4] == 0x01) {
    return {IdentityReply()};
  }
  if (length < 7 || !std::equal(std::begin(kHeader), std::end(kHeader), bytes)) return {};
  const std::uint8_t* payload = bytes + 5;
  // The payload leaves out the four header bytes, the command byte and the closing 0xF7: for F0 3F
  // 00 25 44 00 00 01 01 F7 it is 00 00 01 01, which sets system byte 1 to 1.
  const std::size_t payloadLength = length - 6;
  if (bytes[4] == kDataSet) {
    DataSet(payload, payloadLength);
    // A data set is never answered.
    return {};
  }
  if (bytes[4] == kDumpRequest) return Dump(payload, payloadLength);
  return {};
}

void SimulatedDevice::DataSet(const std::uint8_t* payload, std::size_t length) {
  if (length < 4) return;
  const std::uint8_t section = payload[0], part = payload[1], first = payload[2];
  const std::uint8_t* values = payload + 3;
  const std::size_t count = length - 3;
  if (section == 0x00 && part == 0x00) {
    Store(system, first, values, count);
  } else if (section == 0x01 && part == 0x00) {
    Store(effects, first, values, count);
  } else if (section == 0x01 && part >= 1 && part <= kParts) {
    Store(parts[part - 1], first, values, count);
  } else if (IsPercSection(section) && part < kPercSlots && count % 2 == 0) {
    auto& slot = percSets[section - kFirstPercSection][part];
    // first counts parameters, not bytes: pair i goes to parameter first + i, pairs past the
    // slot's end are ignored, and pairs stored before a bad one stay stored.
    for (std::size_t i = 0; i < count / 2 && first + i < kPercParams; ++i) {
      const std::uint8_t high = values[2 * i], low = values[2 * i + 1];
      if (high > 0x0F || low > 0x0F) return;  // not a nibble pair: drop the rest
      slot[first + i] = static_cast<std::uint8_t>(high * 16 + low);
    }
  }
}

std::vector<Message> SimulatedDevice::Dump(const std::uint8_t* payload, std::size_t length) const {
  // A request must be exactly section, part, three zero bytes and a non-zero count of parameters
  // wanted.
  if (length != 6 || payload[2] != 0 || payload[3] != 0 || payload[4] != 0 || payload[5] == 0) return {};
  const std::uint8_t section = payload[0], part = payload[1];
  const std::size_t wanted = payload[5];
  Message dump = DumpHeader(section, part);
  auto append = [&](const auto& block) {
    const std::size_t n = std::min(wanted, block.size());
    dump.insert(dump.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
  };
  if (section == 0x00 && part == 0x00) {
    append(system);
  } else if (section == 0x01 && part == 0x00) {
    append(effects);
  } else if (section == 0x01 && part >= 1 && part <= kParts) {
    append(parts[part - 1]);
  } else if (IsPercSection(section) && part == 0x00) {
    // Parameters are counted slot after slot; each goes out as two nibbles.
    const auto& set = percSets[section - kFirstPercSection];
    // wanted counts parameters across the set's slots, so i = 7 is slot 1, parameter 1; each
    // parameter adds two bytes to the reply.
    const std::size_t n = std::min(wanted, kPercSlots * kPercParams);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t value = set[i / kPercParams][i % kPercParams];
      dump.push_back(value >> 4);
      dump.push_back(value & 0x0F);
    }
  } else {
    // Unknown addresses, and a perc section with a non-zero part, get no reply.
    return {};
  }
  dump.push_back(0xF7);
  return {dump};
}

Message SimulatedDevice::IdentityReply() const {
  const std::string& v = identity_.romVersion;  // "1.25": major at 0, minor digits at 2 and 3
  return {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25,
          static_cast<std::uint8_t>(identity_.flag1 ? 1 : 0), static_cast<std::uint8_t>(identity_.flag2 ? 1 : 0),
          0x00, Digit(v, 0), 0x00, Digit(v, 2), Digit(v, 3), 0xF7};
}

}  // namespace dazur::device
