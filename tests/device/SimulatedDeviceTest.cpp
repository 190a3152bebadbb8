/*
 * Checks the simulated device. It answers each dump request with one dump in the layout the editor
 * reads, starts from fixed factory values, and stores each shape of data set message. Its identity
 * reply is built from its configuration, and its memory stays as it was after malformed, foreign
 * or random input. Requests and edits are built with BuildDeviceMessage, so they carry the same
 * frame and commands the editor sends.
 */
#include "device/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <random>

#include "app/SysexProtocol.h"

namespace dazur::device {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both wrap a payload in the device's message frame, one with the dump request command and the
// other with the data set command.
Bytes Request(const std::vector<std::uint8_t>& payload) { return BuildDeviceMessage(sysex::kDumpRequest, payload); }
Bytes Edit(const std::vector<std::uint8_t>& payload) { return BuildDeviceMessage(sysex::kDataSet, payload); }

TEST(SimulatedDevice, AnswersEveryRequestInTheLayoutTheEditorReads) {
  SimulatedDevice device;
  const struct {
    Bytes request;
    std::size_t length;
    // Lengths count whole messages from F0 to F7. A perc set dump sends each stored byte as two
    // nibbles, so its byte 8 is the high nibble of set 19's first value, not the value itself.
    std::size_t firstDataByte;  // what byte 8 holds
  } cases[] = {
      {Request(SystemRequestPayload()), 18, device.system[0]},
      {Request(EffectsRequestPayload()), 32, device.effects[0]},
      {Request(SoundRequestPayload(5)), 48, device.parts[4][0]},
      {Request(PercSetRequestPayload(19)), 153, static_cast<std::size_t>(device.percSets[19][0][0] >> 4)},
  };
  for (const auto& c : cases) {
    const auto replies = device.Receive(c.request);
    ASSERT_EQ(replies.size(), 1u);
    const Bytes& dump = replies[0];
    EXPECT_EQ(dump.size(), c.length);
    EXPECT_EQ(dump.front(), 0xF0);
    EXPECT_EQ(dump.back(), 0xF7);
    EXPECT_EQ(dump[8], c.firstDataByte);
    // Every byte between F0 and F7 must be a data byte.
    for (std::size_t i = 1; i + 1 < dump.size(); ++i) EXPECT_LT(dump[i], 0x80) << "byte " << i;
  }
}

TEST(SimulatedDevice, StartsFromFactoryValues) {
  SimulatedDevice device;
  for (const auto& part : device.parts) {
    // Every part starts with these values. 27 at 0A is also the lowest value the backup parser
    // allows for sound parameter 0A.
    EXPECT_EQ(part[0x04], 64);
    EXPECT_EQ(part[0x08], 64);
    EXPECT_EQ(part[0x0A], 27);
  }
  EXPECT_EQ(device.percSets[3][5][5], 64);
  EXPECT_EQ(device.percSets[3][5][2], 64);
}

TEST(SimulatedDevice, AppliesEveryDataSetShape) {
  SimulatedDevice device;
  // A data set payload is section, sub-address, parameter and value. Section 00 is the system.
  // Section 01 with sub-address 00 is the effects, and with 1 to 5 a part. A perc set section
  // takes note and parameter, then the value as two nibbles, here 7 and F giving 7F.
  device.Receive(Edit({0x00, 0x00, 0x02, 0x01}));
  EXPECT_EQ(device.system[2], 1);
  device.Receive(Edit({0x01, 0x00, 0x0B, 0x33}));
  EXPECT_EQ(device.effects[0x0B], 0x33);
  device.Receive(Edit({0x01, 0x05, 0x0B, 0x64}));
  EXPECT_EQ(device.parts[4][0x0B], 0x64);
  device.Receive(Edit({PercSetLetter(2), 0x04, 0x05, 0x07, 0x0F}));
  EXPECT_EQ(device.percSets[2][4][5], 0x7F);

  // A payload from parameter 00 that carries 30 values is a block write. It fills parameters 0 to
  // 29 of part 2 and leaves 30 at its factory value.
  Bytes record = {0x01, 0x02, 0x00};
  for (std::uint8_t i = 0; i < 30; ++i) record.push_back(i);
  device.Receive(Edit(record));
  for (std::uint8_t i = 0; i < 30; ++i) EXPECT_EQ(device.parts[1][i], i);
  EXPECT_EQ(device.parts[1][30], SimulatedDevice::FactorySound(2)[30]) << "a block write ends where its data ends";

  // For a perc set the block is nibble pairs: six pairs 1,p store 10 + p in note 11 of set 0.
  Bytes slot = {PercSetLetter(0), 0x0B, 0x00};
  for (std::uint8_t p = 0; p < 6; ++p) {
    slot.push_back(0x01);
    slot.push_back(p);
  }
  device.Receive(Edit(slot));
  for (std::uint8_t p = 0; p < 6; ++p) EXPECT_EQ(device.percSets[0][11][p], 0x10 + p);
}

TEST(SimulatedDevice, IdentityReplyCarriesTheConfiguredFlagsAndVersion) {
  // The expected reply is written out byte for byte, so any change in how the flags and version
  // are packed fails here.
  SimulatedDevice device({.flag1 = false, .flag2 = true, .romVersion = "2.07"});
  const auto replies = device.Receive(Bytes(std::begin(sysex::kIdentityRequest), std::end(sysex::kIdentityRequest)));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], (Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x07, 0xF7}));
}

TEST(SimulatedDevice, IgnoresMalformedAndForeignMessages) {
  SimulatedDevice device;
  const SimulatedDevice fresh;
  // Each case breaks one rule of the frame, the address or the data, and none of them may get a
  // reply.
  const Bytes cases[] = {
      {},
      {0xF0, 0xF7},
      {0xF0, 0x41, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, 0x00, 0xF7},  // another maker
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, 0x00},        // no F7
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, 0x80, 0xF7},  // not a data byte
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x09, 0x03, 0x00, 0xF7},  // no such part
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x7F, 0x00, 0xF7},  // beyond the block
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x64, 0x00, 0x00, 0x01, 0x01, 0xF7},  // no 21st perc set
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x50, 0x00, 0x00, 0x10, 0x01, 0xF7},  // not a nibble
      {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x01, 0x00, 0x00, 0x00, 0xF7},  // request too short
      {0x90, 0x3C, 0x64},
  };
  for (const Bytes& message : cases) EXPECT_TRUE(device.Receive(message).empty());
  // A fixed seed gives the same 2000 random messages of up to 39 bytes on every run. Their replies
  // are not checked, only that system, parts and perc sets end equal to a fresh device's.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    Bytes noise(random() % 40);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    device.Receive(noise);
  }
  EXPECT_EQ(device.system, fresh.system);
  EXPECT_EQ(device.parts, fresh.parts);
  EXPECT_EQ(device.percSets, fresh.percSets);
}

}  // namespace
}  // namespace dazur::device
