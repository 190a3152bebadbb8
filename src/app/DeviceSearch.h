#pragma once
// DeviceSearch: finds the device among the MIDI ports by itself. It listens on every input at
// once and asks every output in turn who is there, with the universal identity request and
// nothing else. An input that brought the device's identity reply (the same rule as every
// identity reply the editor takes) within the reply window of the request on an output is only a
// candidate: a reply carries nothing of the question it answers, and a device that answers late
// lands in the next output's window. So each candidate's output is asked once more, alone, after
// a quiet window in which whatever was still on its way is let through and ignored; the pair
// holds when the reply comes on that input within the window. A reply that comes after its
// window and after the quiet one too is taken for nobody.
// Driven by the event loop, a timer for each window: nothing here blocks. Every port the search
// opened is closed again when it ends; a port that does not open is left out and named.
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"

namespace dazur {
namespace midi {
class TMidiInput;
class TMidiOutput;
}  // namespace midi

// Where the device was found: the input it answers on and the output it listens to.
struct DevicePair {
  std::string input;
  std::string output;
  bool operator==(const DevicePair&) const = default;
};

// A port the search could not use, with the port's text for why.
struct SkippedPort {
  std::string name;
  bool input = false;
  std::string error;
  bool operator==(const SkippedPort&) const = default;
};

struct DeviceSearchResult {
  std::vector<DevicePair> found;  // confirmed pairs, in the order their replies came in the first round
  std::vector<SkippedPort> skipped;
  std::size_t outputsAsked = 0;
  std::size_t inputsHeard = 0;
  std::chrono::milliseconds took{0};  // from Start to the end, opening and closing included
  bool cancelled = false;
};

class DeviceSearch {
 public:
  static constexpr std::chrono::milliseconds kReplyWindow{500};

  // leftOut: devices never opened nor asked (the built-in simulator).
  DeviceSearch(std::shared_ptr<midi::MidiOutBackend> outBackend, std::shared_ptr<midi::MidiInBackend> inBackend,
               std::vector<std::string> leftOut = {}, std::chrono::milliseconds window = kReplyWindow);
  ~DeviceSearch();
  DeviceSearch(const DeviceSearch&) = delete;
  DeviceSearch& operator=(const DeviceSearch&) = delete;

  // Opens the inputs and asks the first output. The callbacks may be raised from Start, the
  // timer or Cancel; OnFinished is the last. The search is let go of after it returns (a queued
  // call), never inside it: its timer is still delivering.
  void Start();
  // Ends the search now: every port is closed, the pairs already confirmed are kept.
  void Cancel();
  bool Running() const { return running_; }

  // Before each output is asked in the first round: its number from 1, the number of outputs, its name.
  std::function<void(std::size_t number, std::size_t total, const std::string& output)> OnProgress;
  std::function<void(const DeviceSearchResult& result)> OnFinished;

 private:
  using Clock = std::chrono::steady_clock;
  struct Input;
  struct Output {
    int id;
    std::string name;
  };
  // Asking every output in turn; the quiet window before a confirming question; that question.
  enum class Phase { Sweep, Quiet, Confirm };

  void OpenInputs();
  // Opens the output and asks it who is there; false if it could not be asked (then skipped).
  bool Ask(const Output& output);
  void AskNext();
  void BeginQuiet();
  void ConfirmNext();
  void WindowEnded();
  void Drain(Input& input);
  void CloseOutput();
  void Finish(bool cancelled);
  void Skip(const std::string& name, bool input, const std::string& error);

  std::shared_ptr<midi::MidiOutBackend> outBackend_;
  std::shared_ptr<midi::MidiInBackend> inBackend_;
  std::vector<std::string> leftOut_;
  std::chrono::milliseconds window_;
  QTimer timer_;
  std::vector<std::unique_ptr<Input>> inputs_;
  std::vector<Output> outputs_;
  std::size_t next_ = 0;
  Phase phase_ = Phase::Sweep;
  // What the first round heard, in the order it came; the outputs to ask once more, in the order
  // first asked; how far that got; which candidates the second question bore out.
  std::vector<DevicePair> candidates_;
  std::vector<Output> toConfirm_;
  std::size_t nextConfirm_ = 0;
  std::vector<DevicePair> confirmed_;
  std::unique_ptr<midi::TMidiOutput> asking_;  // the output whose window is open
  std::string askingName_;
  Clock::time_point askedAt_{};
  // Outputs whose request was still in flight when the search ended early: closed once done.
  std::vector<std::unique_ptr<midi::TMidiOutput>> closing_;
  QTimer closeTimer_;
  Clock::time_point started_{};
  bool running_ = false;
  DeviceSearchResult result_;
};

}  // namespace dazur
