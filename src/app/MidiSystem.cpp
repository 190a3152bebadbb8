#include "app/MidiSystem.h"

#include "midi/RtMidiBackend.h"

namespace dazur {

MidiSystem MakeMidiSystem() {
  MidiSystem system;
  auto platform = std::make_shared<midi::RtMidiBackend>();
  // Nothing of the MIDI system opens here: the JACK client opens with the first port, after the
  // window's first paint. Opened beside the building of the window instead, it took the cores
  // the window needed (its shared memory is locked page by page) and the window came later.
  system.simulatorBackend = std::make_shared<midi::VirtualMidiBackend>();
  system.simulator = std::make_unique<device::SimulatorLink>(system.simulatorBackend);
  system.devices = std::make_shared<midi::CombinedMidiBackend>(std::vector<midi::CombinedMidiBackend::Part>{
      {platform, platform}, {system.simulatorBackend, system.simulatorBackend}});
  return system;
}

}  // namespace dazur
