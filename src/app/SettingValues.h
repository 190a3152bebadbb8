#pragma once
// What the values of dazur.ini mean beyond the port names, read the same way by dazur and
// dazur-backup: a value outside what the program can use is never taken as it stands, nor
// quietly bent into shape. It gives the default, and a text (German, through Tr) says which value
// was refused and what holds instead; the caller tells it once per run. A key that is not there
// ("None", as SettingsFile reads a missing key) gives the default without a word.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dazur {

// The pause between two messages of a restore: [Settings] SendPause and dazur-backup's --pause.
inline constexpr std::chrono::milliseconds kDefaultSendPause{20};
inline constexpr std::chrono::milliseconds kMaxSendPause{10000};

template <class T>
struct SettingValue {
  T value;
  std::string problem;  // empty when the file's value was taken or there was none
};

// Decimal digits only, 0 .. kMaxSendPause: no sign, no exponent, no unit.
std::optional<std::chrono::milliseconds> ParseSendPause(std::string_view text);
SettingValue<std::chrono::milliseconds> SendPauseSetting(const std::string& text);
// 0/1, false/true, off/on, nein/ja in any case; on when missing.
SettingValue<bool> AutoSyncSetting(const std::string& text);

}  // namespace dazur
