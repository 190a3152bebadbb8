#include "backup/RestoreSequence.h"

#include <exception>

#include "midi/MidiErrors.h"

namespace dazur::backup {

RestoreSequence::RestoreSequence(SendMessage send, std::vector<Message> messages, std::chrono::milliseconds pause)
    : send_(std::move(send)), messages_(std::move(messages)), pause_(pause < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : pause) {
  timer_.setSingleShot(true);
  // A coarse timer may fire a few percent early: the pause is a promise to a slow device.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { SendSome(); });
}

void RestoreSequence::Start() {
  if (running_) return;
  result_ = {};
  result_.total = messages_.size();
  busySince_.reset();
  running_ = true;
  SendSome();
}

void RestoreSequence::SendSome() {
  if (!running_) return;
  // The clock is read every few messages only: a read costs about what a send to the port does.
  constexpr std::size_t kBetweenLooks = 16;
  const auto sliceEnd = std::chrono::steady_clock::now() + kSlice;
  while (result_.sent < messages_.size()) {
    try {
      send_(messages_[result_.sent]);
    } catch (const midi::EOutputBusy& busy) {
      // The port's queue is full and empties as it sends: the same message once more, shortly.
      const auto now = std::chrono::steady_clock::now();
      if (!busySince_) busySince_ = now;
      if (now - *busySince_ >= BusyPatience) {
        result_.error = busy.what();
        Finish();
        return;
      }
      timer_.start(kBusyRetry);
      return;
    } catch (const std::exception& error) {
      result_.error = error.what();
      Finish();
      return;
    }
    busySince_.reset();
    ++result_.sent;
    if (OnProgress) OnProgress(result_.sent, result_.total);
    if (!running_) return;  // cancelled meanwhile
    if (result_.sent == messages_.size()) break;
    if (pause_.count() > 0) {
      timer_.start(pause_);
      return;
    }
    if (result_.sent % kBetweenLooks == 0 && std::chrono::steady_clock::now() >= sliceEnd) {
      timer_.start(0);
      return;
    }
  }
  Finish();
}

void RestoreSequence::Cancel() {
  if (!running_) return;
  result_.cancelled = true;
  Finish();
}

void RestoreSequence::Finish() {
  timer_.stop();
  running_ = false;
  const RestoreResult result = result_;
  if (OnFinished) OnFinished(result);
}

}  // namespace dazur::backup
