/*
 * Turns the raw port list into names that stay the same across replugs. WithoutAlsaAddress cuts a
 * trailing " client:port" suffix, then StableDeviceNames numbers repeats in list order, skipping
 * numbers already in use.
 */
#include "midi/StableDeviceNames.h"

#include <cctype>
#include <map>
#include <set>

namespace dazur::midi {
namespace {

bool IsDigits(const std::string& s, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t i = from; i < to; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

std::string WithoutAlsaAddress(const std::string& name) {
  const std::size_t blank = name.rfind(' ');
  if (blank == std::string::npos) return name;
  const std::size_t colon = name.find(':', blank);
  if (colon == std::string::npos) return name;
  // Both sides of the colon must be non-empty digits: "Synth 20:0" becomes "Synth", while "Synth
  // A:0" and "Synth 20:" stay whole.
  if (!IsDigits(name, blank + 1, colon) || !IsDigits(name, colon + 1, name.size())) return name;
  return name.substr(0, blank);
}

}  // namespace

std::vector<std::string> StableDeviceNames(const std::vector<std::string>& raw, bool alsaAddresses) {
  std::vector<std::string> plain;
  plain.reserve(raw.size());
  for (const std::string& original : raw) plain.push_back(alsaAddresses ? WithoutAlsaAddress(original) : original);
  // A device that really carries a name like "USB MIDI #2" keeps it; a repeat of "USB MIDI"
  // takes the next number that no device carries and no earlier repeat took.
  const std::set<std::string> carried(plain.begin(), plain.end());
  std::set<std::string> taken;
  std::map<std::string, int> lastNumber;
  std::vector<std::string> names;
  names.reserve(plain.size());
  for (const std::string& name : plain) {
    if (taken.insert(name).second) {
      names.push_back(name);
      continue;
    }
    // The count per base name starts at 1, so the first repeat tries #2. The list "Pad", "Pad #2",
    // "Pad" gives "Pad", "Pad #2", "Pad #3", because #2 is already carried.
    int& number = lastNumber.try_emplace(name, 1).first->second;
    std::string numbered;
    do {
      numbered = name + " #" + std::to_string(++number);
    } while (carried.count(numbered) > 0 || taken.count(numbered) > 0);
    taken.insert(numbered);
    names.push_back(std::move(numbered));
  }
  return names;
}

}  // namespace dazur::midi
