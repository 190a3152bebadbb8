#include "midi/StableDeviceNames.h"

#include <cctype>
#include <map>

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
  if (!IsDigits(name, blank + 1, colon) || !IsDigits(name, colon + 1, name.size())) return name;
  return name.substr(0, blank);
}

}  // namespace

std::vector<std::string> StableDeviceNames(const std::vector<std::string>& raw, bool alsaAddresses) {
  std::vector<std::string> names;
  names.reserve(raw.size());
  std::map<std::string, int> seen;
  for (const std::string& original : raw) {
    std::string name = alsaAddresses ? WithoutAlsaAddress(original) : original;
    const int count = ++seen[name];
    if (count > 1) name += " #" + std::to_string(count);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace dazur::midi
