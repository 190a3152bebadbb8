#pragma once
// TMidiOutput: the one MIDI output port. Every byte for the device leaves through it; long
// messages are copied, queued without waiting and released on the GUI thread when done.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "midi/MidiBackend.h"
#include "midi/MidiErrors.h"
#include "midi/TMyMidiEvent.h"

namespace dazur::midi {

class OutputCallbackContext;

class TMidiOutput {
 public:
  explicit TMidiOutput(std::shared_ptr<MidiOutBackend> backend);
  ~TMidiOutput();
  TMidiOutput(const TMidiOutput&) = delete;
  TMidiOutput& operator=(const TMidiOutput&) = delete;

  int DeviceID() const { return deviceId_; }
  void SetDeviceID(int id);
  const std::string& ProductName() const { return productName_; }
  void SetProductName(const std::string& name);
  // Read from the backend at the first look rather than at construction, so that making the
  // window costs no trip to the MIDI system.
  std::uint16_t DeviceCount() const;
  std::uint16_t Error() const { return error_; }
  bool IsOpen() const { return open_; }

  bool OpenPort();
  bool ClosePort();
  void SendShortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  void SendLongMessage(const std::uint8_t* bytes, std::uint16_t length);
  void SendEvent(const TMyMidiEvent& event);

  // Raised on the GUI thread after each long message has gone out and its buffer is released.
  std::function<void()> Onmidioutput;
  // Sees every message handed to the port, as it is handed over: error is null when the port
  // took it, else the text the send raises. Called on the sending (GUI) thread; it must be quick.
  std::function<void(const std::uint8_t* bytes, std::size_t length, const char* error)> OnSent;

  // The device went away while the port was open. Until Reconnect finds it again every send
  // fails with the backend's text for result::NoDevice; nothing is sent into the void.
  bool IsLost() const { return lost_; }
  // The device named is not there (yet): the port counts as lost from the start and Reconnect
  // opens it once it appears. OnLinkLost is raised, as for a loss.
  void AwaitDevice(const std::string& name);
  // Lost without ever having been open: waited for rather than gone.
  bool Awaited() const { return lost_ && awaited_; }
  std::function<void()> OnLinkLost;  // raised on the GUI thread, once per loss
  // Looks for the device by its name again and reopens the port on it; true when the port is
  // connected (also when it was never lost). A port closed meanwhile is no longer lost.
  bool Reconnect();

  // Long messages handed to the backend whose completion has not been handled yet.
  long PendingLongMessages() const { return pending_; }
  // Released buffers kept for reuse, so that an edit allocates nothing.
  std::size_t PooledBuffers() const;

 private:
  friend class OutputCallbackContext;
  void Check(MidiResult code);  // stores the code and raises its text on failure
  // As Check, telling OnSent first how the message fared.
  void CheckSent(MidiResult code, const std::uint8_t* bytes, std::size_t length);
  void LongMessageFinished();
  void LinkLost(unsigned generation);

  std::shared_ptr<MidiOutBackend> backend_;
  std::shared_ptr<OutputCallbackContext> context_;
  int deviceId_ = 0;
  std::string productName_;
  mutable std::uint16_t deviceCount_ = 0;
  mutable bool counted_ = false;
  std::uint16_t error_ = 0;
  bool open_ = false;
  bool lost_ = false;
  bool awaited_ = false;
  PortHandle handle_ = 0;
  long pending_ = 0;
};

}  // namespace dazur::midi
