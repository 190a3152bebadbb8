#pragma once
// The ports' exceptions: each carries the user-facing text and nothing else.
#include <stdexcept>
#include <string>

namespace dazur::midi {

class EmidioutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EMidiInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace dazur::midi
