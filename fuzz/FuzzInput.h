#pragma once
// Takes a fuzzer's bytes apart: small numbers to choose with, then byte strings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dazur::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  // Up to the next separator byte (not included), or to the end.
  std::vector<std::uint8_t> Until(std::uint8_t separator) {
    std::vector<std::uint8_t> bytes;
    while (at_ < size_ && data_[at_] != separator) bytes.push_back(data_[at_++]);
    if (at_ < size_) ++at_;
    return bytes;
  }
  std::string TextUntil(std::uint8_t separator) {
    const std::vector<std::uint8_t> bytes = Until(separator);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Stops the run with a message the fuzzer reports as a crash.
[[noreturn]] void Fail(const char* what);

}  // namespace dazur::fuzz
