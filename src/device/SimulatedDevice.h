#pragma once
// A simulated groovebox: the device's memory and its side of the SysEx protocol. It applies data
// sets, answers dump requests and the identity request, and ignores anything malformed or
// foreign. Pure C++, so the in-process link and the dazur-device program share it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dazur::device {

using Message = std::vector<std::uint8_t>;

struct DeviceIdentity {
  bool flag1 = true;   // extended ROM: LFO group, extended wave lists
  bool flag2 = true;
  std::string romVersion = "1.25";  // one digit, a point, two digits
};

class SimulatedDevice {
 public:
  static constexpr std::size_t kSystemParams = 9;
  static constexpr std::size_t kEffectParams = 23;
  static constexpr std::size_t kSoundParams = 39;
  static constexpr std::size_t kParts = 5;
  static constexpr std::size_t kPercSets = 20;
  static constexpr std::size_t kPercSlots = 12;
  static constexpr std::size_t kPercParams = 6;

  explicit SimulatedDevice(DeviceIdentity identity = {});

  // Takes one complete message from the editor and returns the replies, usually none or one.
  std::vector<Message> Receive(const std::uint8_t* bytes, std::size_t length);
  std::vector<Message> Receive(const Message& message) { return Receive(message.data(), message.size()); }

  void SetIdentity(const DeviceIdentity& identity) { identity_ = identity; }

  // The device's memory, one byte per parameter (perc set values are whole bytes, not nibbles).
  std::array<std::uint8_t, kSystemParams> system{};
  std::array<std::uint8_t, kEffectParams> effects{};
  std::array<std::array<std::uint8_t, kSoundParams>, kParts> parts{};  // index part - 1
  std::array<std::array<std::array<std::uint8_t, kPercParams>, kPercSlots>, kPercSets> percSets{};

  // The factory sound, as every part holds it after a reset.
  static std::array<std::uint8_t, kSoundParams> FactorySound(int part);

 private:
  void DataSet(const std::uint8_t* payload, std::size_t length);
  std::vector<Message> Dump(const std::uint8_t* payload, std::size_t length) const;
  Message IdentityReply() const;

  DeviceIdentity identity_;
};

}  // namespace dazur::device
