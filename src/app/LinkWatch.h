#pragma once
// Keeps an eye on the link to the device for the user. A port whose device went away (unplugged,
// its MIDI system stopped) is shown once as "<name> getrennt" and looked for again by its name
// every poll interval until it is back; a request that gets no reply in time is shown as
// "keine Antwort". Everything here runs on the GUI thread; the ports hand their news over to it.
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "app/Tr.h"

namespace dazur {
namespace midi {
class TMidiInput;
class TMidiOutput;
}  // namespace midi

// Shown translated; the suffix follows the device's name in every language.
inline constexpr const char* kLinkLostSuffix = DAZUR_TR_NOOP("dazur", " getrennt");
inline constexpr const char* kNoReplyText = DAZUR_TR_NOOP("dazur", "keine Antwort");
inline constexpr const char* kAwaitedText = DAZUR_TR_NOOP("dazur", "Warte auf %1");
inline constexpr const char* kNoPortsText = DAZUR_TR_NOOP("dazur", "Keine MIDI-Ports gewählt");

class LinkWatch {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{1500};
  static constexpr std::chrono::milliseconds kReplyTimeout{2000};

  // show gets the text for the link's line of the status bar, empty when all is well, and only
  // when the text changes.
  LinkWatch(midi::TMidiOutput& output, midi::TMidiInput& input, std::function<void(const std::string&)> show);
  ~LinkWatch();
  LinkWatch(const LinkWatch&) = delete;
  LinkWatch& operator=(const LinkWatch&) = delete;

  void RequestSent();   // a dump or identity request went out: a reply is due
  void ReplyArrived();  // a reply was taken
  void RequestNotSent();  // a request stayed home: no ports are chosen
  void PortsChosen();     // the user chose ports anew: what was said of the old ones is gone

  // Raised when the last lost port is back by reconnecting (not when it was closed instead);
  // firstTime when the ports were only waited for and never connected before.
  std::function<void(bool firstTime)> OnReconnected;

 private:
  void PortLost();
  void Poll();
  void Show();

  midi::TMidiOutput& output_;
  midi::TMidiInput& input_;
  std::function<void(const std::string&)> show_;
  QTimer poll_;
  QTimer reply_;
  bool noReply_ = false;
  bool noPorts_ = false;
  bool firstTime_ = false;
  std::string shown_;
};

}  // namespace dazur
