#include "app/MidiSystem.h"

#include "midi/RtMidiBackend.h"

namespace dazur {

MidiSystem MakeMidiSystem() {
  MidiSystem system;
  auto platform = std::make_shared<midi::RtMidiBackend>();
  // The JACK client opens beside the building of the windows, so the ports open quickly after
  // the first paint.
  platform->PrepareInBackground();
  system.simulatorBackend = std::make_shared<midi::VirtualMidiBackend>();
  system.simulator = std::make_unique<device::SimulatorLink>(system.simulatorBackend);
  system.devices = std::make_shared<midi::CombinedMidiBackend>(std::vector<midi::CombinedMidiBackend::Part>{
      {platform, platform}, {system.simulatorBackend, system.simulatorBackend}});
  return system;
}

}  // namespace dazur
