/*
 * Builds the list of items a backup fetches, names them, finds which ones a backup lacks and
 * builds each one's request payload. It also runs BackupSequence, which asks for one item at a
 * time and is driven by a single-shot timer. Start resets the result and calls Ask, which reports
 * progress and calls SendCurrent to send the request and start the wait. Take passes each message
 * to Store and on success moves on through Continue; TimedOut sends once more, then notes the item
 * missing and moves on. Hold and Resume put off Ask or the resend through two flags, and Finish is
 * the only way out, raising OnFinished last.
 */
#include "backup/BackupSequence.h"

#include <algorithm>
#include <exception>

#include "app/FileAccess.h"
#include "app/ReplyHeaders.h"
#include "app/SysexProtocol.h"
#include "app/Tr.h"

namespace dazur::backup {
namespace {

const char* const kPartNames[] = {"Kick", "Snare", "Hihat", "Percussion", "Bass"};

// Every byte between F0 and F7 a data byte: what a file may hold and the device may be sent.
bool WellFormed(const std::uint8_t* bytes, std::size_t count) {
  // The first byte is not checked here. Two bytes ending in kEnd pass, because the range between
  // them is empty.
  return count >= 2 && bytes[count - 1] == sysex::kEnd &&
         std::all_of(bytes + 1, bytes + count - 1, [](std::uint8_t b) { return b <= 0x7F; });
}

}  // namespace

std::vector<BackupItem> DeviceSettingsItems() {
  // System and effects have no part or set, so their number stays 0.
  std::vector<BackupItem> items = {{kReplySystem, 0}, {kReplyEffects, 0}};
  for (int part = kKick; part <= kBass; ++part) items.push_back({kReplySound, static_cast<std::uint8_t>(part)});
  return items;
}

std::vector<BackupItem> AllItems() {
  std::vector<BackupItem> items = DeviceSettingsItems();
  // Perc sets are numbered from 0 up to kPercSets - 1, after the device settings.
  for (std::size_t set = 0; set < kPercSets; ++set) items.push_back({kReplyPercSet, static_cast<std::uint8_t>(set)});
  return items;
}

std::string ItemName(const BackupItem& item) {
  switch (item.kind) {
    case kReplySystem:
      return Tr("dazur", "System");
    case kReplyEffects:
      return Tr("dazur", "Effekte");
    case kReplySound:
      // A number outside 1 .. kPartCount falls back to its digits, so 7 gives "Sound 7" instead of
      // reading past kPartNames.
      return item.number >= 1 && item.number <= kPartCount ? std::string("Sound ") + kPartNames[item.number - 1]
                                                           : "Sound " + std::to_string(item.number);
    case kReplyPercSet:
      return "PercSet " + std::to_string(item.number);
    default:
      return "?";
  }
}

std::vector<BackupItem> MissingItems(const DeviceBackup& backup) {
  std::vector<BackupItem> missing;
  for (const BackupItem& item : AllItems()) {
    bool there = false;
    switch (item.kind) {
      case kReplySystem: there = backup.System().has_value(); break;
      case kReplyEffects: there = backup.Effects().has_value(); break;
      // Sounds are stored at part - 1, so part 1 is at index 0.
      case kReplySound: there = backup.sounds.at(item.number - 1).has_value(); break;
      case kReplyPercSet: there = backup.WholePercSet(item.number).has_value(); break;
      default: break;
    }
    if (!there) missing.push_back(item);
  }
  return missing;
}

std::vector<std::uint8_t> RequestPayload(const BackupItem& item) {
  switch (item.kind) {
    case kReplySystem:
      return SystemRequestPayload();
    case kReplyEffects:
      return EffectsRequestPayload();
    case kReplySound:
      return SoundRequestPayload(item.number);
    case kReplyPercSet:
      return PercSetRequestPayload(item.number);
    default:
      return {};
  }
}

BackupSequence::BackupSequence(SendRequest send, std::vector<BackupItem> items,
                               std::chrono::milliseconds replyTimeout)
    : send_(std::move(send)), items_(std::move(items)), replyTimeout_(replyTimeout) {
  // Single-shot, so each wait is started explicitly and none repeats on its own.
  timer_.setSingleShot(true);
  // A coarse timer may fire up to 5 % early: a reply at 1.9 s would be asked for twice.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { TimedOut(); });
}

void BackupSequence::Start() {
  // A second Start while running is ignored, so the current result is kept.
  if (running_) return;
  result_ = {};
  current_ = 0;
  running_ = true;
  // With no items the sequence ends at once, and OnFinished gets an empty, complete result.
  if (items_.empty()) {
    Finish();
    return;
  }
  Ask();
}

void BackupSequence::Ask() {
  if (held_) {
    // The item is not asked for while held; Resume calls Ask again.
    askWhenResumed_ = true;
    return;
  }
  attempts_ = 0;
  refused_ = false;
  if (OnProgress) OnProgress(current_ + 1, items_.size(), items_[current_]);
  // OnProgress may have cancelled the sequence, which clears running_.
  if (running_) SendCurrent();
}

bool BackupSequence::SendCurrent() {
  // Counted before the send, so the first attempt makes attempts_ 1.
  ++attempts_;
  // Lets RequestLeft restart the wait only once per attempt.
  left_ = false;
  try {
    const std::vector<std::uint8_t> payload = RequestPayload(items_[current_]);
    send_(payload);
  } catch (const std::exception& error) {
    result_.error = error.what();
    // An exception from building the payload also lands here, and the current item plus every
    // later one count as missing.
    for (std::size_t i = current_; i < items_.size(); ++i) result_.missing.push_back(items_[i]);
    Finish();
    return false;
  }
  // Started after the send: the wait is for the device, not for the port. Started again once the
  // port says the request has left; if it never does, the request counts as unanswered.
  timer_.start(replyTimeout_);
  return true;
}

void BackupSequence::RequestLeft() {
  // Only a wait that is still running is restarted; one that already ran out or was stopped stays
  // as it is.
  if (!running_ || left_ || !timer_.isActive()) return;
  left_ = true;
  timer_.start(replyTimeout_);
}

void BackupSequence::TimedOut() {
  if (!running_) return;
  if (held_) {
    // Resume resends the request with its attempts counted afresh.
    resendWhenResumed_ = true;
    return;
  }
  const BackupItem item = items_[current_];
  // A request sent at 0 s gets no reply by 2 s and goes out again with attempts_ at 2. With no
  // reply by 4 s as well, the item is given up.
  if (attempts_ < 2) {
    if (OnRetry) OnRetry(item);
    if (running_) SendCurrent();
    return;
  }
  result_.missing.push_back(item);
  // The item is listed as refused only if a refused reply came while this item was awaited.
  if (refused_) result_.refused.push_back(item);
  ++current_;
  if (OnItemDone) OnItemDone(item, false);
  // OnItemDone may have cancelled the sequence, so it goes on only while it still runs.
  if (running_) Continue();
}

bool BackupSequence::Take(const std::uint8_t* bytes, std::size_t count) {
  if (!running_ || bytes == nullptr) return false;
  // While running, current_ is always below items_.size(), because Continue finishes once it
  // reaches the end.
  const BackupItem item = items_[current_];
  switch (Store(item, bytes, count)) {
    case Stored::NotTheReply:
      // Returning false lets the owner hand the message on.
      return false;
    case Stored::Refused:
      // The timer keeps running, so a correct reply can still be taken; if none comes, the item is
      // reported as refused.
      refused_ = true;
      if (OnRefused) OnRefused(item);
      return false;
    case Stored::Taken:
      break;
  }
  timer_.stop();
  // A reply that arrives after its wait ran out while held makes the pending resend unneeded.
  resendWhenResumed_ = false;
  ++current_;
  if (OnItemDone) OnItemDone(item, true);
  if (running_) Continue();
  return true;  // nothing of this may be touched now: OnFinished may have destroyed it
}

void BackupSequence::Continue() {
  // Once past the last item, the sequence finishes.
  if (current_ == items_.size()) {
    Finish();
    return;
  }
  Ask();
}

void BackupSequence::Cancel() {
  if (!running_) return;
  for (std::size_t i = current_; i < items_.size(); ++i) result_.missing.push_back(items_[i]);
  result_.cancelled = true;
  Finish();
}

// Holding has no effect when the sequence is not running.
void BackupSequence::Hold() { held_ = running_; }

void BackupSequence::Resume() {
  if (!held_) return;
  held_ = false;
  if (askWhenResumed_) {
    askWhenResumed_ = false;
    Ask();
  } else if (resendWhenResumed_) {
    resendWhenResumed_ = false;
    // The wait ran out while held: the request is asked once more, counted afresh.
    attempts_ = 0;
    SendCurrent();
  }
}

void BackupSequence::Finish() {
  held_ = false;
  // Clears any deferred step, so a later Resume sends nothing.
  askWhenResumed_ = resendWhenResumed_ = false;
  timer_.stop();
  running_ = false;
  // The result is moved out first, because OnFinished may destroy the sequence; after the reset,
  // Fetched is empty.
  const BackupResult result = std::move(result_);
  result_ = {};
  if (OnFinished) OnFinished(result);
}

BackupSequence::Stored BackupSequence::Store(const BackupItem& item, const std::uint8_t* bytes, std::size_t count) {
  // A late reply to an earlier item fails the header check, because its kind or number differs
  // from the awaited item.
  if (!CarriesReplyHeader(item.kind, item.number, bytes, count) || count != DumpLength(item.kind) ||
      !WellFormed(bytes, count)) {
    return Stored::NotTheReply;
  }
  const std::uint8_t* values = bytes + kDumpData;
  // Holding only this item lets the file check below judge this item alone.
  DeviceBackup arrived;  // the item alone
  switch (item.kind) {
    case kReplySystem: {
      std::array<std::uint8_t, kSystemParameters> block;
      std::copy_n(values, block.size(), block.begin());
      arrived.SetSystem(block);
      break;
    }
    case kReplyEffects: {
      std::array<std::uint8_t, kEffectParameters> block;
      // Effects values start kFirstEffectParameter bytes into the data, not at its start.
      std::copy_n(values + kFirstEffectParameter, block.size(), block.begin());
      arrived.SetEffects(block);
      break;
    }
    case kReplySound: {
      SoundDumpParameters sound;
      std::copy_n(values, sound.size(), sound.begin());
      arrived.sounds.at(item.number - 1) = sound;
      break;
    }
    case kReplyPercSet: {
      PercSet table;
      for (std::size_t slot = 0; slot < table.size(); ++slot) {
        // Slots follow one another, so with slots of n bytes, slot 2 starts at 2n.
        std::copy_n(values + slot * table[slot].size(), table[slot].size(), table[slot].begin());
      }
      arrived.SetPercSet(item.number, table);
      break;
    }
    default:
      return Stored::NotTheReply;
  }
  // What a file could not hold (a set not all nibbles, a value outside its parameter's range) could
  // be neither read back nor restored: such a reply counts as none.
  try {
    // The item is written to file bytes and read back; only FileError means refused, and any other
    // exception is passed up.
    ParseSyx(SyxBytes(arrived));
  } catch (const FileError&) {
    return Stored::Refused;
  }
  DeviceBackup& backup = result_.backup;
  switch (item.kind) {
    case kReplySystem: backup.system = arrived.system; break;
    case kReplyEffects: backup.effects = arrived.effects; break;
    case kReplySound: backup.sounds.at(item.number - 1) = arrived.sounds.at(item.number - 1); break;
    // Only a perc set can reach here, because every other kind returned or was handled above.
    default: backup.percSets.at(item.number) = arrived.percSets.at(item.number); break;
  }
  return Stored::Taken;
}

}  // namespace dazur::backup
