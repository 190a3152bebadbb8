#pragma once
// The random sound generator without its window: which record byte each check box varies and
// over which range, which boxes a part offers, and the drawing itself. No widgets here.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "app/DeviceState.h"
#include "app/Tr.h"

namespace dazur {

// The six groups of boxes, in the window's order.
enum class RandomGroup { Main, Mod, Adsr, Mixer, Filter, Lfo };

struct RandomParameter {
  std::string_view control;  // chkCutoff
  std::string_view caption;  // "Cutoff"
  RandomGroup group;
  int slot;                  // row within its group, from the top
  std::uint8_t recordByte;   // byte of SoundPartRecord the box varies
  int min;
  int max;                   // for the wave: the last entry of the wave field instead
  bool waveField = false;
};

inline constexpr std::size_t kRandomParameterCount = 25;

// The boxes in the order DO draws them.
inline constexpr std::array<RandomParameter, kRandomParameterCount> kRandomParameters{{
    {"chkWave", DAZUR_TR_NOOP("dazur", "Wave"), RandomGroup::Main, 0, 3, 0, 0, true},
    {"chkLevel", DAZUR_TR_NOOP("dazur", "Level"), RandomGroup::Main, 1, 4, 0, 127},
    {"chkTune", DAZUR_TR_NOOP("dazur", "Tune"), RandomGroup::Main, 2, 9, 0, 127},
    {"chkGlide", DAZUR_TR_NOOP("dazur", "Glide Time"), RandomGroup::Main, 3, 28, 0, 127},
    {"chkAccent", DAZUR_TR_NOOP("dazur", "Accent"), RandomGroup::Main, 4, 30, 0, 127},
    {"chkEnvelope", DAZUR_TR_NOOP("dazur", "Envelope"), RandomGroup::Mod, 0, 19, 0, 127},
    {"chkDynamic", DAZUR_TR_NOOP("dazur", "Dynamic"), RandomGroup::Mod, 1, 20, 0, 127},
    {"chkAttack", DAZUR_TR_NOOP("dazur", "Attack"), RandomGroup::Adsr, 0, 14, 0, 127},
    {"chkDecay", DAZUR_TR_NOOP("dazur", "Decay"), RandomGroup::Adsr, 1, 15, 0, 127},
    {"chkSustain", DAZUR_TR_NOOP("dazur", "Sustain"), RandomGroup::Adsr, 2, 16, 0, 127},
    {"chkRelease", DAZUR_TR_NOOP("dazur", "Release"), RandomGroup::Adsr, 3, 17, 0, 127},
    {"chkMixLevel", DAZUR_TR_NOOP("dazur", "Level"), RandomGroup::Mixer, 0, 8, 0, 127},
    {"chkMixFx1", DAZUR_TR_NOOP("dazur", "FX1 Send"), RandomGroup::Mixer, 1, 6, 0, 127},
    {"chkMixFx2", DAZUR_TR_NOOP("dazur", "FX2 Send"), RandomGroup::Mixer, 2, 7, 0, 127},
    {"chkMixPanning", DAZUR_TR_NOOP("dazur", "Panning"), RandomGroup::Mixer, 3, 5, 0, 127},
    {"chkLFOWave", DAZUR_TR_NOOP("dazur", "Wave"), RandomGroup::Lfo, 5, 21, 0, 4},
    {"chkLFORate", DAZUR_TR_NOOP("dazur", "Rate"), RandomGroup::Lfo, 0, 22, 0, 120},
    {"chkLFODepth", DAZUR_TR_NOOP("dazur", "Depth"), RandomGroup::Lfo, 1, 23, 0, 127},
    {"chkLFOPitch", DAZUR_TR_NOOP("dazur", "LFO -> VCO"), RandomGroup::Lfo, 2, 24, 0, 127},
    {"chkLFOFilter", DAZUR_TR_NOOP("dazur", "LFO -> VCF"), RandomGroup::Lfo, 3, 25, 0, 127},
    {"chkLFOADSR", DAZUR_TR_NOOP("dazur", "LFO -> VCA"), RandomGroup::Lfo, 4, 26, 0, 127},
    // The device's drive starts at 27, as the main window's slider does.
    {"chkFilterDrive", DAZUR_TR_NOOP("dazur", "Filter Drive"), RandomGroup::Filter, 0, 11, 27, 127},
    {"chkCutoff", DAZUR_TR_NOOP("dazur", "Cutoff"), RandomGroup::Filter, 1, 12, 0, 127},
    {"chkReso", DAZUR_TR_NOOP("dazur", "Resonance"), RandomGroup::Filter, 2, 13, 0, 127},
    {"chkVCAGate", DAZUR_TR_NOOP("dazur", "VCA Gate"), RandomGroup::Filter, 3, 18, 0, 1},
}};

using RandomTicks = std::array<bool, kRandomParameterCount>;  // index into kRandomParameters

// What showing the window does to a box: leave it, enable it, or untick and disable it.
enum class BoxSetting { Keep, Enable, UntickAndDisable };

struct RandomAvailability {
  BoxSetting tune;
  BoxSetting glide;
  BoxSetting sustainRelease;
};

// Which boxes the part offers; Sustain and Release are only decided while capability flag 1 is
// "0" (flags as in the device state, "0"/"1" characters).
RandomAvailability RandomAvailabilityFor(int part, const std::string& capabilityFlags);

// One generator for the run, seeded once from the system's entropy: two presses in quick
// succession give two different sounds.
class RandomSoundGenerator {
 public:
  RandomSoundGenerator() : engine_(std::random_device{}()) {}

  // Draws a new value for every ticked parameter into record. waveCount is the number of entries
  // of the wave field (a ticked wave gives 0 when it is empty). amount (0 .. 1) is how far the
  // sound may move: 1 throws each parameter across its whole range (see explore::Vary). Returns
  // whether anything was ticked.
  bool Vary(SoundPartRecord& record, const RandomTicks& ticks, int waveCount, double amount = 1.0);

 private:
  std::mt19937 engine_;
};

}  // namespace dazur
