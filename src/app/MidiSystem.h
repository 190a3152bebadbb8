#pragma once
// The MIDI devices dazur offers: the platform's (through RtMidi) followed by the built-in
// simulated device "dazur Simulator".
#include <memory>

#include "device/SimulatorLink.h"
#include "midi/CombinedMidiBackend.h"
#include "midi/VirtualMidiBackend.h"

namespace dazur {

struct MidiSystem {
  std::shared_ptr<midi::VirtualMidiBackend> simulatorBackend;
  std::unique_ptr<device::SimulatorLink> simulator;
  std::shared_ptr<midi::CombinedMidiBackend> devices;
};

MidiSystem MakeMidiSystem();

}  // namespace dazur
