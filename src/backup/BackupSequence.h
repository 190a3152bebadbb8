#pragma once
// Fetches the device's memory one request at a time: system, effects, parts 1 .. 5, perc sets
// 0 .. 19. The next request goes out as soon as a reply is taken; a request without a reply in
// time is sent once more, and without a reply again its item is noted missing and the sequence
// goes on. Driven by the event loop (a timer for the waits); nothing here blocks.
//
// The owner routes the input port's SysEx to Take while the sequence runs. A message is taken
// only when it is the reply awaited now, checked by the same header rules as every reply (kind,
// part or set), whole and well-formed; so a late reply to an earlier request, sent again, is
// never taken twice.
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "backup/SyxFile.h"

namespace dazur::backup {

// One thing to fetch: a kind of reply (ExpectedReplyKind) and, for a sound or a perc set, the
// part or set.
struct BackupItem {
  std::uint8_t kind = kReplyNone;
  std::uint8_t number = 0;
  bool operator==(const BackupItem&) const = default;
};

// Everything a backup holds, in the order it is fetched: 27 items.
std::vector<BackupItem> AllItems();
// System, effects and the five sounds: what the editor shows outside the perc set window.
std::vector<BackupItem> DeviceSettingsItems();
// "System", "Effekte", "Sound Kick" .. "Sound Bass", "PercSet 0" .. "PercSet 19".
std::string ItemName(const BackupItem& item);
// The items a backup lacks, wholly or in part, in fetch order: none for a complete one.
std::vector<BackupItem> MissingItems(const DeviceBackup& backup);
// The dump request payload that asks for the item.
std::vector<std::uint8_t> RequestPayload(const BackupItem& item);

struct BackupResult {
  DeviceBackup backup;               // what arrived, nothing else
  std::vector<BackupItem> missing;   // in fetch order: no reply, or not asked for after a cancel
  std::vector<BackupItem> refused;   // of the missing: a reply came, with values no file can hold
  bool cancelled = false;
  std::string error;                 // a request that could not be sent ended the sequence
  bool Complete() const { return missing.empty(); }
};

class BackupSequence {
 public:
  // Sends one dump request (the payload between the command byte and F7), as
  // SysexProtocol::SendRequest does. A send that raises ends the sequence with its text.
  using SendRequest = std::function<void(std::span<const std::uint8_t> payload)>;
  static constexpr std::chrono::milliseconds kReplyTimeout{2000};

  explicit BackupSequence(SendRequest send, std::vector<BackupItem> items = AllItems(),
                          std::chrono::milliseconds replyTimeout = kReplyTimeout);
  BackupSequence(const BackupSequence&) = delete;
  BackupSequence& operator=(const BackupSequence&) = delete;

  // Sends the first request. Each callback below may be raised from Start, Take, Cancel or the
  // timer; OnFinished is the last, and the sequence may be destroyed inside it.
  void Start();
  // One SysEx message from the input port, F0 through F7. True when it was the awaited reply and
  // was taken; false for anything else, which the owner may hand on or drop.
  bool Take(const std::uint8_t* bytes, std::size_t count);
  // The request sent last has left the output (the port reported its send complete): the wait for
  // its reply counts from now. A port that queues a request behind others, or a slow cable, does
  // not eat into the device's time; without this the wait counts from the hand-over to the port.
  void RequestLeft();
  // Ends the sequence now; what arrived is kept and the rest counts as missing.
  void Cancel();
  // No further request goes out until Resume: the reply awaited now is still taken when it
  // comes, and a wait that runs out meanwhile is neither retried nor given up until then.
  void Hold();
  void Resume();
  bool Held() const { return held_; }
  // What arrived so far.
  const DeviceBackup& Fetched() const { return result_.backup; }
  bool Running() const { return running_; }
  std::size_t Total() const { return items_.size(); }

  // Before each item's first request: its number from 1 ("n von 27") and its name.
  std::function<void(std::size_t number, std::size_t total, const BackupItem& item)> OnProgress;
  // The item's request got no reply in time and is sent once more.
  std::function<void(const BackupItem& item)> OnRetry;
  // The item arrived (true) or is given up (false).
  std::function<void(const BackupItem& item, bool received)> OnItemDone;
  // The item's reply came whole, but with a value its parameter cannot hold (a file could not be
  // read back, a restore would send what no window shows): not taken, the wait goes on.
  std::function<void(const BackupItem& item)> OnRefused;
  std::function<void(const BackupResult& result)> OnFinished;

 private:
  void Ask();
  void TimedOut();
  void Continue();  // the next item, or the end
  void Finish();
  enum class Stored { NotTheReply, Taken, Refused };
  // The item's reply taken into the backup, unless the message is no well-formed reply to it or
  // holds values no file can hold.
  Stored Store(const BackupItem& item, const std::uint8_t* bytes, std::size_t count);
  // Sends the current item's request; false when the send failed and the sequence ended.
  bool SendCurrent();

  SendRequest send_;
  std::vector<BackupItem> items_;
  std::chrono::milliseconds replyTimeout_;
  QTimer timer_;
  std::size_t current_ = 0;  // the item awaited; past the last one once all are done
  int attempts_ = 0;
  bool left_ = false;     // the current attempt's request has left the output
  bool refused_ = false;  // a reply to the current item was refused
  bool running_ = false;
  bool held_ = false;
  // What Resume must do: ask for the next item, or ask again for the one whose wait ran out.
  bool askWhenResumed_ = false;
  bool resendWhenResumed_ = false;
  BackupResult result_;
};

}  // namespace dazur::backup
