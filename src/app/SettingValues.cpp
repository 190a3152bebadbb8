/*
 * Turns raw dazur.ini texts into values. Each setting function gives its default with no problem
 * for a missing key and the parsed value for good text. Any other text gives the default plus a
 * translated problem naming the refused text and what holds instead.
 */
#include "app/SettingValues.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/DeviceState.h"
#include "app/Tr.h"

namespace dazur {
namespace {

// How SettingsFile reads a key that is not in the file.
bool Missing(const std::string& text) { return text == kNoPort; }

// Goes through unsigned char, so bytes above 127 still reach std::tolower with a defined value;
// only ASCII letters change.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

std::optional<std::chrono::milliseconds> ParseSendPause(std::string_view text) {
  // More digits than the largest pause has cannot be one, whatever leading zeros say.
  if (text.empty() || text.size() > 9) return std::nullopt;
  // With nine digits at most, ms stays below one billion and fits in a long. For example, "00020"
  // gives 20, "10001" exceeds 10000 and gives nothing, and "+5" or "20ms" fail at the first
  // non-digit.
  long ms = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    ms = ms * 10 + (c - '0');
  }
  if (ms > kMaxSendPause.count()) return std::nullopt;
  return std::chrono::milliseconds(ms);
}

SettingValue<std::chrono::milliseconds> SendPauseSetting(const std::string& text) {
  // A missing key gives the default without a word.
  if (Missing(text)) return {kDefaultSendPause, {}};
  if (const auto pause = ParseSendPause(text)) return {*pause, {}};
  // A refused text keeps the default of 20 ms.
  return {kDefaultSendPause,
          Arg(Tr("dazur", "SendPause=%1 in dazur.ini gilt nicht: erwartet sind Millisekunden von 0 bis %2; es bleibt bei %3 ms"),
              {text, std::to_string(kMaxSendPause.count()), std::to_string(kDefaultSendPause.count())})};
}

SettingValue<bool> AutoSyncSetting(const std::string& text) {
  if (Missing(text)) return {true, {}};
  static constexpr std::array<std::string_view, 4> kOff = {"0", "false", "off", "nein"};
  static constexpr std::array<std::string_view, 4> kOn = {"1", "true", "on", "ja"};
  // Matching is case-insensitive, so "OFF" and "Nein" turn sync off. Any other text, such as "2"
  // or "", keeps sync on and reports a problem.
  const std::string lower = Lower(text);
  if (std::find(kOff.begin(), kOff.end(), lower) != kOff.end()) return {false, {}};
  if (std::find(kOn.begin(), kOn.end(), lower) != kOn.end()) return {true, {}};
  return {true, Arg(Tr("dazur", "AutoSync=%1 in dazur.ini gilt nicht: erwartet ist 0/1, false/true, off/on oder nein/ja; es bleibt bei 1"),
                    {text})};
}

}  // namespace dazur
