#include "app/LinkWatch.h"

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
  reply_.start();
  Show();
}

void LinkWatch::ReplyArrived() {
  reply_.stop();
  noReply_ = false;
  Show();
}

void LinkWatch::PortLost() {
  if (!poll_.isActive()) poll_.start();
  Show();
}

void LinkWatch::Poll() {
  if (output_.IsLost()) output_.Reconnect();
  if (input_.IsLost()) input_.Reconnect();
  if (output_.IsLost() || input_.IsLost()) return;
  poll_.stop();
  noReply_ = false;
  Show();
  if (OnReconnected) OnReconnected();
}

void LinkWatch::Show() {
  // One line for the link: a lost output first, since edits go there.
  std::string text;
  if (output_.IsLost()) {
    text = output_.ProductName() + kLinkLostSuffix;
  } else if (input_.IsLost()) {
    text = input_.ProductName() + kLinkLostSuffix;
  } else if (noReply_) {
    text = kNoReplyText;
  }
  if (text == shown_) return;
  shown_ = text;
  if (show_) show_(text);
}

}  // namespace dazur
