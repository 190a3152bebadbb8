#pragma once
// Sends a .syx file's messages to the device in file order, with a pause between two messages so
// that a slow device or a DIN cable keeps up. Driven by the event loop; without a pause the
// messages go out in slices, so that a progress dialog still repaints and can cancel.
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/SettingValues.h"
#include "backup/SyxFile.h"

namespace dazur::backup {

struct RestoreResult {
  std::size_t sent = 0;  // the first sent messages went out
  std::size_t total = 0;
  bool cancelled = false;
  std::string error;  // a send that raised ended the restore
  bool Complete() const { return sent == total; }
};

class RestoreSequence {
 public:
  // Sends one whole message, F0 through F7, as SysexProtocol::SendRaw does.
  using SendMessage = std::function<void(std::span<const std::uint8_t> message)>;
  static constexpr std::chrono::milliseconds kDefaultPause = kDefaultSendPause;
  // Without a pause, the time spent sending before the event loop gets its turn again.
  static constexpr std::chrono::milliseconds kSlice{15};
  // A busy output (midi::EOutputBusy: its queue is full) gets the same message again after
  // kBusyRetry; only when nothing went out for BusyPatience does the restore end with its text.
  static constexpr std::chrono::milliseconds kBusyRetry{5};
  static constexpr std::chrono::milliseconds kBusyPatience{10000};

  RestoreSequence(SendMessage send, std::vector<Message> messages, std::chrono::milliseconds pause = kDefaultPause);
  RestoreSequence(const RestoreSequence&) = delete;
  RestoreSequence& operator=(const RestoreSequence&) = delete;

  // Sends the first message (or the first slice). Callbacks come from Start, Cancel or the timer;
  // OnFinished is the last, and the sequence may be destroyed inside it.
  void Start();
  void Cancel();
  bool Running() const { return running_; }
  std::size_t Total() const { return messages_.size(); }

  // Tests shorten it.
  std::chrono::milliseconds BusyPatience = kBusyPatience;

  // After each message that went out: how many so far.
  std::function<void(std::size_t sent, std::size_t total)> OnProgress;
  std::function<void(const RestoreResult& result)> OnFinished;

 private:
  void SendSome();
  void Finish();

  SendMessage send_;
  std::vector<Message> messages_;
  std::chrono::milliseconds pause_;
  QTimer timer_;
  RestoreResult result_;
  bool running_ = false;
  std::optional<std::chrono::steady_clock::time_point> busySince_;
};

}  // namespace dazur::backup
