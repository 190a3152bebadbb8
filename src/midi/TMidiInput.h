#pragma once
// TMidiInput: the one MIDI input port. The backend's callback queues each message in a fixed
// event ring and wakes the GUI thread, which takes the messages out one by one as TMyMidiEvents.
// SysEx arrives in buffers lent to the backend in advance.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"
#include "midi/MidiErrors.h"
#include "midi/TMyMidiEvent.h"

namespace dazur::midi {

class EventRing;
class InputCallbackContext;
class TMyMidiHdr;
class WakeSignal;

class TMidiInput {
 public:
  explicit TMidiInput(std::shared_ptr<MidiInBackend> backend);
  ~TMidiInput();
  TMidiInput(const TMidiInput&) = delete;
  TMidiInput& operator=(const TMidiInput&) = delete;

  // The device count and the first device are looked up at the first look rather than at
  // construction, so that making the window costs no trip to the MIDI system.
  std::uint16_t DeviceID() const;
  void SetDeviceID(std::uint16_t id);
  const std::string& ProductName() const;
  void SetProductName(const std::string& name);
  std::uint16_t DeviceCount() const;
  std::uint16_t Error() const { return error_; }
  bool IsOpen() const { return open_; }

  std::uint16_t Capacity() const { return capacity_; }
  void SetCapacity(std::uint16_t capacity) { capacity_ = capacity; }  // used at the next open
  std::uint16_t SysexBufferSize() const { return sysexBufferSize_; }
  void SetSysexBufferSize(std::uint16_t size);
  std::uint16_t SysexBufferCount() const { return sysexBufferCount_; }
  void SetSysexBufferCount(std::uint16_t count);
  bool SysexOnly() const { return sysexOnly_; }
  void SetSysexOnly(bool only);  // effective at once, also while open

  void OpenPort();  // failure leaves the port closed; Error() holds the code
  void StartPort();
  std::uint16_t EventCount() const;
  std::unique_ptr<TMyMidiEvent> NextEvent();
  void ClosePort();

  // Raised on the GUI thread: events are waiting / a message was dropped because the ring was full.
  std::function<void()> OnMidiInput;
  std::function<void()> OnOverflow;

  // The device went away while the port was open; nothing arrives until Reconnect finds it again.
  bool IsLost() const { return lost_; }
  // The device named is not there (yet): the port counts as lost from the start and Reconnect
  // opens it once it appears. OnLinkLost is raised, as for a loss.
  void AwaitDevice(const std::string& name);
  // Lost without ever having been open: waited for rather than gone.
  bool Awaited() const { return lost_ && awaited_; }
  std::function<void()> OnLinkLost;  // raised on the GUI thread, once per loss
  // Looks for the device by its name again and reopens (and restarts) the port on it; true when
  // the port is connected (also when it was never lost). A port closed meanwhile is no longer lost.
  bool Reconnect();

 private:
  void Check(MidiResult code);
  void Lend(TMyMidiHdr* header);
  void ReleaseOpenState();  // ring, buffers and handle, after the backend stopped calling back
  void Wake();
  void Resolve() const;  // the construction-time look at the devices, done at the first need

  std::shared_ptr<MidiInBackend> backend_;
  std::unique_ptr<InputCallbackContext> context_;
  std::unique_ptr<WakeSignal> wake_;
  std::unique_ptr<EventRing> ring_;
  std::vector<std::unique_ptr<TMyMidiHdr>> buffers_;
  mutable std::uint16_t deviceId_ = 0;
  mutable std::string productName_;
  mutable std::uint16_t deviceCount_ = 0;
  mutable bool resolved_ = false;
  std::uint16_t error_ = 0;
  std::uint16_t capacity_ = 1024;
  std::uint16_t sysexBufferSize_ = 4096;
  std::uint16_t sysexBufferCount_ = 16;
  bool sysexOnly_ = false;
  bool open_ = false;
  bool started_ = false;
  bool lost_ = false;
  bool awaited_ = false;
  PortHandle handle_ = 0;
};

}  // namespace dazur::midi
