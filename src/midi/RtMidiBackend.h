#pragma once
// The platform MIDI layer through RtMidi: ALSA or JACK on Linux, WinMM and CoreMIDI elsewhere.
// A missing MIDI system is not an error here but a backend with no devices. On JACK the work is
// done by JackMidiBackend: one client of dazur's own for both ports and the device list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"

class RtMidi;
class RtMidiIn;
class RtMidiOut;

namespace dazur::midi {

class JackMidiBackend;

enum class RtApi { Default, Alsa, Jack };

// DAZUR_MIDI_API=alsa|jack picks the API; otherwise ALSA when its sequencer opens, else JACK.
RtApi RtApiFromEnvironment();
std::string RtApiName(RtApi api);

class RtMidiBackend : public MidiOutBackend, public MidiInBackend {
 public:
  // The MIDI system (RtApiFromEnvironment) is chosen and opened at the first look at the devices,
  // not here: a program builds its window first.
  explicit RtMidiBackend(std::string clientName = "dazur");
  RtMidiBackend(RtApi api, std::string clientName = "dazur");
  ~RtMidiBackend() override;

  unsigned OutputCount() override;
  MidiResult OutputName(int id, std::string& name) override;
  MidiResult OpenOutput(int id, std::shared_ptr<LongMessageSink> sink, PortHandle& handle) override;
  MidiResult CloseOutput(PortHandle handle) override;
  MidiResult SendShort(PortHandle handle, std::uint32_t packed) override;
  MidiResult SendLong(PortHandle handle, TMyMidiHdr* header) override;
  std::string ErrorText(MidiResult code) override;

  unsigned InputCount() override;
  MidiResult InputName(unsigned id, std::string& name) override;
  MidiResult OpenInput(unsigned id, InputSink* sink, PortHandle& handle) override;
  MidiResult AddBuffer(PortHandle handle, TMyMidiHdr* header) override;
  MidiResult StartInput(PortHandle handle) override;
  MidiResult ResetInput(PortHandle handle) override;
  MidiResult CloseInput(PortHandle handle) override;

  // Whether the MIDI system is there at all (a JACK server running, the ALSA sequencer open),
  // as against one that is there with no ports; and which it is. Both choose and open it first.
  bool SystemPresent();
  RtApi Api();

  static constexpr const char* kDefaultOutputName = "Default MIDI Output";

 private:
  struct OutputPort;
  struct InputPort;
  // The stable names of the ports a probe lists, in its order.
  std::vector<std::string> NamesOf(RtMidi* probe) const;
  // Chooses and opens the MIDI system once; every call that starts from the devices comes here.
  void Prepare();

  std::optional<RtApi> requested_;
  bool prepared_ = false;
  RtApi api_ = RtApi::Default;
  std::string clientName_;
  std::unique_ptr<RtMidiOut> probe_;  // lists the outputs; null when the MIDI system is missing
  std::unique_ptr<RtMidiIn> inProbe_;  // lists the inputs
  // On JACK everything goes through dazur's own client instead.
  std::unique_ptr<JackMidiBackend> jack_;
};

}  // namespace dazur::midi
