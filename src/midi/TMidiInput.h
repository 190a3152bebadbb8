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

  std::uint16_t DeviceID() const { return deviceId_; }
  void SetDeviceID(std::uint16_t id);
  const std::string& ProductName() const { return productName_; }
  void SetProductName(const std::string& name);
  std::uint16_t DeviceCount() const { return deviceCount_; }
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

 private:
  void Check(MidiResult code);
  void Lend(TMyMidiHdr* header);
  void ReleaseOpenState();  // ring, buffers and handle, after the backend stopped calling back
  void Wake();

  std::shared_ptr<MidiInBackend> backend_;
  std::unique_ptr<InputCallbackContext> context_;
  std::unique_ptr<WakeSignal> wake_;
  std::unique_ptr<EventRing> ring_;
  std::vector<std::unique_ptr<TMyMidiHdr>> buffers_;
  std::uint16_t deviceId_ = 0;
  std::string productName_;
  std::uint16_t deviceCount_ = 0;
  std::uint16_t error_ = 0;
  std::uint16_t capacity_ = 1024;
  std::uint16_t sysexBufferSize_ = 4096;
  std::uint16_t sysexBufferCount_ = 16;
  bool sysexOnly_ = false;
  bool open_ = false;
  PortHandle handle_ = 0;
};

}  // namespace dazur::midi
