#pragma once
// Reads the system's font configuration on a thread of its own while the window system
// connection is being made, so that the first text the window lays out does not wait for it.
// Where fonts are not configured through fontconfig this does nothing.
#include <thread>

namespace dazur {

class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp();  // waits for the thread: the configuration is never read during exit
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

 private:
  std::thread reader_;
};

}  // namespace dazur
