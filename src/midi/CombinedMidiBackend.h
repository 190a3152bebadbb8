#pragma once
// Several MIDI systems seen as one device list: the platform's devices first, then the built-in
// ones (the simulated device). The ports select by name and never notice the seam.
#include <functional>
#include <memory>
#include <vector>

#include "midi/MidiBackend.h"

namespace dazur::midi {

class CombinedMidiBackend : public MidiOutBackend, public MidiInBackend {
 public:
  struct Part {
    std::shared_ptr<MidiOutBackend> out;
    std::shared_ptr<MidiInBackend> in;
  };
  // The first part's default output is the combined default.
  explicit CombinedMidiBackend(std::vector<Part> parts);
  ~CombinedMidiBackend() override;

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
  struct Opened {
    std::size_t part;
    PortHandle inner;
  };
  // Which part holds combined id, and its id there; false when there is none.
  bool Locate(unsigned id, const std::function<unsigned(const Part&)>& count, std::size_t& part,
              unsigned& inner) const;
  bool LocateOutput(int id, std::size_t& part, int& inner);
  bool LocateInput(unsigned id, std::size_t& part, unsigned& inner);
  static Opened* Of(PortHandle handle) { return reinterpret_cast<Opened*>(handle); }

  std::vector<Part> parts_;
};

}  // namespace dazur::midi
