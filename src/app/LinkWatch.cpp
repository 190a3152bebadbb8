#include "app/LinkWatch.h"

#include <utility>

#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"

namespace dazur {

LinkWatch::LinkWatch(midi::TMidiOutput& output, midi::TMidiInput& input,
                     std::function<void(const std::string&)> show)
    : output_(output), input_(input), show_(std::move(show)) {
  poll_.setInterval(kPollInterval);
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  reply_.setSingleShot(true);
  reply_.setInterval(kReplyTimeout);
  QObject::connect(&reply_, &QTimer::timeout, [this] {
    noReply_ = true;
    Show();
  });
  output_.OnLinkLost = [this] { PortLost(); };
  input_.OnLinkLost = [this] { PortLost(); };
}

LinkWatch::~LinkWatch() {
  output_.OnLinkLost = nullptr;
  input_.OnLinkLost = nullptr;
}

void LinkWatch::RequestSent() {
  noReply_ = false;
  noPorts_ = false;
  reply_.start();
  Show();
}

void LinkWatch::ReplyArrived() {
  reply_.stop();
  noReply_ = false;
  Show();
}

void LinkWatch::RequestNotSent() {
  reply_.stop();
  noReply_ = false;
  noPorts_ = true;
  Show();
}

void LinkWatch::PortsChosen() {
  reply_.stop();
  noReply_ = false;
  noPorts_ = false;
  Show();
}

void LinkWatch::PortLost() {
  if (!poll_.isActive()) poll_.start();
  Show();
}

void LinkWatch::Poll() {
  bool back = false;
  // Waited for since the start rather than lost: the device is new to the editor.
  firstTime_ = firstTime_ || output_.Awaited() || input_.Awaited();
  if (output_.IsLost()) back = output_.Reconnect() || back;
  if (input_.IsLost()) back = input_.Reconnect() || back;
  if (output_.IsLost() || input_.IsLost()) {
    Show();  // one of them may be back already
    return;
  }
  poll_.stop();
  noReply_ = false;
  Show();
  // Not after a close of a lost port (the MIDI setup closes both): nothing is there to ask.
  const bool firstTime = std::exchange(firstTime_, false);
  if (back && OnReconnected) OnReconnected(firstTime);
}

void LinkWatch::Show() {
  // One line for the link: a lost output first, since edits go there.
  std::string text;
  auto lost = [](const auto& port) {
    return port.Awaited() ? Arg(Tr("dazur", kAwaitedText), {port.ProductName()})
                          : port.ProductName() + Tr("dazur", kLinkLostSuffix);
  };
  if (output_.IsLost()) {
    text = lost(output_);
  } else if (input_.IsLost()) {
    text = lost(input_);
  } else if (noPorts_) {
    text = Tr("dazur", kNoPortsText);
  } else if (noReply_) {
    text = Tr("dazur", kNoReplyText);
  }
  if (text == shown_) return;
  shown_ = text;
  if (show_) show_(text);
}

}  // namespace dazur
