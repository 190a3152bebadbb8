#pragma once
// The ports' exceptions: each carries the user-facing text and nothing else.
#include <stdexcept>
#include <string>

namespace dazur::midi {

class EmidioutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The output cannot take the message now (its queue is full, a busy driver): the same message may
// go out a moment later. Whoever sends on its own (a restore) waits and tries again.
class EOutputBusy : public EmidioutputError {
 public:
  using EmidioutputError::EmidioutputError;
};

class EMidiInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace dazur::midi
