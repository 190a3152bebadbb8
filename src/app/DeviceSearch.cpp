#include "app/DeviceSearch.h"

#include <algorithm>
#include <exception>

#include "app/ReplyHeaders.h"
#include "app/SysexProtocol.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"

namespace dazur {
namespace {

// The port's text for a failed code, as the ports raise it.
template <typename Backend>
std::string TextOf(Backend& backend, midi::MidiResult code) {
  std::string text = backend.ErrorText(code);
  return text.empty() ? midi::kNoTextForCode : text;
}

// A time stamp in whole milliseconds, counted from about when the input started: the arrival it
// gives may seem up to this much earlier than it was.
constexpr std::chrono::milliseconds kStampSlack{2};

}  // namespace

struct DeviceSearch::Input {
  std::string name;
  std::unique_ptr<midi::TMidiInput> port;
  Clock::time_point startedAt{};  // the port's time stamps count from about here
};

DeviceSearch::DeviceSearch(std::shared_ptr<midi::MidiOutBackend> outBackend,
                           std::shared_ptr<midi::MidiInBackend> inBackend, std::vector<std::string> leftOut,
                           std::chrono::milliseconds window)
    : outBackend_(std::move(outBackend)),
      inBackend_(std::move(inBackend)),
      leftOut_(std::move(leftOut)),
      window_(window) {
  timer_.setSingleShot(true);
  // A coarse timer may end the window a twentieth early: a reply in its last moments would be lost.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { WindowEnded(); });
  closeTimer_.setInterval(20);
  QObject::connect(&closeTimer_, &QTimer::timeout, [this] {
    std::erase_if(closing_, [](const std::unique_ptr<midi::TMidiOutput>& port) {
      try {
        port->ClosePort();
        return true;
      } catch (const std::exception&) {
        return false;
      }
    });
    if (closing_.empty()) closeTimer_.stop();
  });
}

DeviceSearch::~DeviceSearch() {
  // Quietly: nobody is told of an end they caused by letting go of the search.
  OnFinished = nullptr;
  OnProgress = nullptr;
  if (running_) Finish(true);
}

void DeviceSearch::Skip(const std::string& name, bool input, const std::string& error) {
  result_.skipped.push_back({name, input, error});
}

void DeviceSearch::Start() {
  if (running_) return;
  running_ = true;
  result_ = {};
  started_ = Clock::now();
  next_ = 0;
  phase_ = Phase::Sweep;
  candidates_.clear();
  toConfirm_.clear();
  nextConfirm_ = 0;
  confirmed_.clear();
  auto kept = [this](const std::string& name) {
    return std::find(leftOut_.begin(), leftOut_.end(), name) == leftOut_.end();
  };
  outputs_.clear();
  const int outputs = static_cast<int>(outBackend_->OutputCount());
  for (int id = 0; id < outputs; ++id) {
    std::string name;
    if (outBackend_->OutputName(id, name) == midi::result::Ok && kept(name)) outputs_.push_back({id, name});
  }
  OpenInputs();
  AskNext();
}

void DeviceSearch::OpenInputs() {
  inputs_.clear();
  const unsigned count = inBackend_->InputCount();
  for (unsigned id = 0; id < count; ++id) {
    std::string name;
    if (inBackend_->InputName(id, name) != midi::result::Ok) continue;
    if (std::find(leftOut_.begin(), leftOut_.end(), name) != leftOut_.end()) continue;
    auto input = std::make_unique<Input>();
    input->name = name;
    input->port = std::make_unique<midi::TMidiInput>(inBackend_);
    midi::TMidiInput& port = *input->port;
    // An identity reply is 15 bytes; room for a few messages of whatever else that input carries.
    port.SetCapacity(32);
    port.SetSysexBufferSize(256);
    port.SetSysexBufferCount(8);
    port.SetSysexOnly(true);
    try {
      port.SetDeviceID(static_cast<std::uint16_t>(id));
      port.OpenPort();
      if (!port.IsOpen()) {
        Skip(name, true, TextOf(*inBackend_, port.Error()));
        continue;
      }
      input->startedAt = Clock::now();
      port.StartPort();
    } catch (const std::exception& error) {
      Skip(name, true, error.what());
      try {
        port.ClosePort();
      } catch (const std::exception&) {
        // Closed as far as it goes; the port's destructor lets go of the rest.
      }
      continue;
    }
    Input* listening = input.get();
    port.OnMidiInput = [this, listening] { Drain(*listening); };
    inputs_.push_back(std::move(input));
  }
  result_.inputsHeard = inputs_.size();
}

bool DeviceSearch::Ask(const Output& output) {
  auto port = std::make_unique<midi::TMidiOutput>(outBackend_);
  try {
    port->SetDeviceID(output.id);
  } catch (const std::exception& error) {
    Skip(output.name, false, error.what());
    return false;
  }
  if (!port->OpenPort()) {
    Skip(output.name, false, TextOf(*outBackend_, port->Error()));
    return false;
  }
  // What waits in the inputs now came before the question: not an answer to it.
  for (auto& input : inputs_) Drain(*input);
  // Taken before the send: a device behind a fast link may answer before the send returns.
  askedAt_ = Clock::now();
  try {
    port->SendLongMessage(sysex::kIdentityRequest, sizeof sysex::kIdentityRequest);
  } catch (const std::exception& error) {
    Skip(output.name, false, error.what());
    asking_ = std::move(port);
    CloseOutput();
    return false;
  }
  asking_ = std::move(port);
  askingName_ = output.name;
  timer_.start(window_);
  return true;
}

void DeviceSearch::AskNext() {
  while (running_ && next_ < outputs_.size()) {
    const Output& output = outputs_[next_++];
    if (OnProgress) OnProgress(next_, outputs_.size(), output.name);
    if (Ask(output)) {
      ++result_.outputsAsked;
      return;
    }
  }
  if (!running_) return;
  for (const Output& output : outputs_) {
    const bool candidate = std::any_of(candidates_.begin(), candidates_.end(),
                                       [&](const DevicePair& pair) { return pair.output == output.name; });
    if (candidate) toConfirm_.push_back(output);
  }
  if (toConfirm_.empty()) {
    Finish(false);
  } else {
    BeginQuiet();
  }
}

void DeviceSearch::BeginQuiet() {
  // Every question so far gets one more window to be answered in; what comes meanwhile is let
  // through and taken for nobody, so that the next question is alone on the wire.
  phase_ = Phase::Quiet;
  timer_.start(window_);
}

void DeviceSearch::ConfirmNext() {
  while (running_ && nextConfirm_ < toConfirm_.size()) {
    const Output& output = toConfirm_[nextConfirm_++];
    if (Ask(output)) {
      phase_ = Phase::Confirm;
      return;
    }
  }
  if (running_) Finish(false);
}

void DeviceSearch::Drain(Input& input) {
  midi::TMidiInput& port = *input.port;
  bool allAnswered = false;
  while (port.EventCount() > 0) {
    std::unique_ptr<midi::TMyMidiEvent> event = port.NextEvent();
    if (!event) break;
    if (!asking_ || !CarriesReplyHeader(kReplyIdentity, 0, event->SysexData.get(), event->SysexSize)) continue;
    const Clock::time_point arrived = input.startedAt + std::chrono::milliseconds(event->TimeStamp);
    if (arrived + kStampSlack < askedAt_ || arrived > askedAt_ + window_) continue;
    const DevicePair pair{input.name, askingName_};
    if (phase_ == Phase::Sweep) {
      if (std::find(candidates_.begin(), candidates_.end(), pair) == candidates_.end()) candidates_.push_back(pair);
      continue;
    }
    const bool candidate = std::find(candidates_.begin(), candidates_.end(), pair) != candidates_.end();
    if (!candidate || std::find(confirmed_.begin(), confirmed_.end(), pair) != confirmed_.end()) continue;
    confirmed_.push_back(pair);
    allAnswered = std::all_of(candidates_.begin(), candidates_.end(), [&](const DevicePair& each) {
      return each.output != askingName_ ||
             std::find(confirmed_.begin(), confirmed_.end(), each) != confirmed_.end();
    });
  }
  // Nothing more to wait for on this output: its window ends now, from the loop, not from here.
  if (allAnswered) timer_.start(0);
}

void DeviceSearch::WindowEnded() {
  // What came in time is in the inputs' rings by now, whether or not its wake-up was handled.
  for (auto& input : inputs_) Drain(*input);
  switch (phase_) {
    case Phase::Sweep:
      CloseOutput();
      AskNext();
      break;
    case Phase::Quiet:
      ConfirmNext();
      break;
    case Phase::Confirm:
      CloseOutput();
      if (nextConfirm_ < toConfirm_.size()) {
        BeginQuiet();
      } else {
        Finish(false);
      }
      break;
  }
}

void DeviceSearch::CloseOutput() {
  if (!asking_) return;
  std::unique_ptr<midi::TMidiOutput> port = std::move(asking_);
  askingName_.clear();
  try {
    port->ClosePort();
  } catch (const std::exception&) {
    // The request is still on its way: closed as soon as the port lets go.
    closing_.push_back(std::move(port));
    closeTimer_.start();
  }
}

void DeviceSearch::Cancel() {
  if (running_) Finish(true);
}

void DeviceSearch::Finish(bool cancelled) {
  timer_.stop();
  CloseOutput();
  for (auto& input : inputs_) {
    input->port->OnMidiInput = nullptr;
    try {
      input->port->ClosePort();
    } catch (const std::exception&) {
      // The port's destructor lets go of whatever the backend still held.
    }
  }
  inputs_.clear();
  running_ = false;
  for (const DevicePair& pair : candidates_) {
    if (std::find(confirmed_.begin(), confirmed_.end(), pair) != confirmed_.end()) result_.found.push_back(pair);
  }
  result_.cancelled = cancelled;
  result_.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_);
  if (OnFinished) {
    const DeviceSearchResult result = result_;
    OnFinished(result);
  }
}

}  // namespace dazur
