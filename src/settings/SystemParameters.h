#pragma once
// The system block as the system window shows it: the system channel, shown only, and eight
// switches, each a pair of buttons whose handlers send a fixed value. Byte k of the block is
// parameter k of section 00, part 00. Nothing here knows about widgets.
#include <array>
#include <cstdint>
#include <string_view>

#include "app/Tr.h"
#include "editor/SoundParameters.h"

namespace dazur {

struct SwitchButton {
  std::string_view control;  // rdbLocalOn
  std::string_view handler;  // rdbLocalOnClick
  std::string_view caption;  // "On"
};

struct SystemSwitch {
  std::string_view panel;    // panLocal
  std::string_view caption;  // "Local"
  std::uint8_t wire;         // also the byte of the system block
  SwitchButton on;           // value 1 ("On" or "EXT")
  SwitchButton off;          // value 0 ("Off" or "INT")
};

inline constexpr std::array<SystemSwitch, 8> kSystemSwitches{{
    {"panLocal", DAZUR_TR_NOOP("dazur", "Local"), 0x01,
     {"rdbLocalOn", "rdbLocalOnClick", DAZUR_TR_NOOP("dazur", "On")},
     {"rdbLocalOff", "rdbLocalOffClick", DAZUR_TR_NOOP("dazur", "Off")}},
    {"panSync", DAZUR_TR_NOOP("dazur", "MidiSync"), 0x02,
     {"rdbSyncOn", "rdbSyncOnClick", DAZUR_TR_NOOP("dazur", "EXT")},
     {"rdbSyncOff", "rdbSyncOffClick", DAZUR_TR_NOOP("dazur", "INT")}},
    {"panPrgChgIn", DAZUR_TR_NOOP("dazur", "Programm Change In"), 0x03,
     {"rdbPrgChgInOn", "rdbPrgChgInOnClick", DAZUR_TR_NOOP("dazur", "On")},
     {"rdbPrgChgInOff", "rdbPrgChgInOffClick", DAZUR_TR_NOOP("dazur", "Off")}},
    {"panParaCtrlIn", DAZUR_TR_NOOP("dazur", "Parameter Control In"), 0x04,
     {"rdbParaCtrlInOn", "rdbParaCtrlInOnClick", DAZUR_TR_NOOP("dazur", "On")},
     {"rdbParaCtrlInOff", "rdbParaCtrlInOffClick", DAZUR_TR_NOOP("dazur", "Off")}},
    {"panPrgChgOut", DAZUR_TR_NOOP("dazur", "Programm Change Out"), 0x05,
     {"rdbPrgChgOutOn", "rdbPrgChgOutOnClick", DAZUR_TR_NOOP("dazur", "On")},
     {"rdbPrgChgOutOff", "rdbPrgChgOutOffClick", DAZUR_TR_NOOP("dazur", "Off")}},
    {"panParaCtrlOut", DAZUR_TR_NOOP("dazur", "Parameter Control Out"), 0x06,
     {"rdbParaCtrlOutOn", "rdbParaCtrlOutOnClick", DAZUR_TR_NOOP("dazur", "On")},
     {"rdbParaCtrlOutOff", "rdbParaCtrlOutOffClick", DAZUR_TR_NOOP("dazur", "Off")}},
    {"panMidiClock", DAZUR_TR_NOOP("dazur", "Midi Clock Out"), 0x07,
     {"rdbMidiClockOn", "rdbMidiClockOnClick", DAZUR_TR_NOOP("dazur", "On")},
     {"rdbMidiClockOff", "rdbMidiClockOffClick", DAZUR_TR_NOOP("dazur", "Off")}},
    {"panMetro", DAZUR_TR_NOOP("dazur", "Metronom"), 0x08,
     {"rdbMetroOn", "rdbMetroOnClick", DAZUR_TR_NOOP("dazur", "On")},
     {"rdbMetroOff", "rdbMetroOffClick", DAZUR_TR_NOOP("dazur", "Off")}},
}};

// The system channel: byte 0, shown as byte + 1 on a slider of 1 .. 64; never sent.
inline constexpr std::size_t kSysChannelByte = 0;
inline constexpr int kSysChannelMin = 1, kSysChannelMax = 64;

// The values system parameter wire (0x00 .. 0x08) can hold: the channel's 0 .. 63, a switch's
// 0 (off) and 1 (on), which is all the window sends.
inline constexpr ValueRange SystemValueRange(std::uint8_t wire) {
  return wire == kSysChannelByte ? ValueRange{0, kSysChannelMax - kSysChannelMin} : ValueRange{0, 1};
}

// Any value but 0 counts as on.
inline constexpr std::uint8_t SwitchValue(std::uint8_t received) { return received != 0 ? 1 : 0; }

// Payload of one system parameter: 00, 00, wire number, value.
inline std::array<std::uint8_t, 4> SystemEditPayload(std::uint8_t wire, std::uint8_t value) {
  return {0x00, 0x00, wire, value};
}

}  // namespace dazur
