#pragma once
// The MIDI devices of a JACK server, through dazur's one JACK client (JackClient): the other
// clients' MIDI ports are the devices, our "out" connects to the chosen output and our "in" to
// the chosen input. Several inputs may be open at once, each on a link of its own. Nothing is
// opened before the first look at the devices.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "midi/JackClient.h"
#include "midi/MidiBackend.h"

namespace dazur::midi {

class JackMidiBackend : public MidiOutBackend, public MidiInBackend {
 public:
  explicit JackMidiBackend(std::string clientName = "dazur",
                           std::size_t ringBytes = JackClient::kDefaultRingBytes);
  ~JackMidiBackend() override;

  static constexpr const char* kDefaultOutputName = "Default MIDI Output";

  // The client's name on the server, once it is open.
  std::string ClientName() const { return client_.Name(); }
  // Whether a server is there: the client opens, if it was not open yet.
  bool ServerPresent() { return client_.Ensure(); }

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

 private:
  struct OutputPort;
  struct InputPort;
  // The server's port names and the stable names shown for them, in the same order.
  struct Listing {
    std::vector<std::string> raw;
    std::vector<std::string> names;
  };
  Listing List(JackClient::Direction direction);
  // Lets go of the input's link, once.
  void Unlink(InputPort& port);

  JackClient client_;
  bool outputInUse_ = false;  // the client has one output port
  std::array<bool, JackClient::kInputLinks> inputInUse_{};  // by input link
};

}  // namespace dazur::midi
