#pragma once
// New sounds made from sounds already there: a variation of a part's record by an amount, a nudge
// toward or away from a target, a cross of two records and blends between two or four. Works on
// the 31-byte record and the parameter tables alone; no Qt here.
//
// A parameter is numeric (a slider's value, moved by steps) or a list (wave, LFO wave, VCA gate,
// filter type: one of a few values, never anything in between). Which parameters take part is
// told by the random window's boxes (RandomTicks); the wave's range is the wave field's length.
#include <array>
#include <cstdint>
#include <random>

#include "app/DeviceState.h"
#include "editor/RandomSound.h"

namespace dazur::explore {

// One parameter as the arithmetic sees it: its byte, its range and whether it is a list.
struct VariedParameter {
  std::uint8_t recordByte;
  int min;
  int max;
  bool list;
};

// Whether a record byte holds a list parameter.
bool IsListByte(std::uint8_t recordByte);
// Whether a record byte holds a numeric parameter (one of the main window's sliders).
bool IsNumericByte(std::uint8_t recordByte);

// The parameter behind the random window's box index (into kRandomParameters). waveCount is the
// number of entries of the wave field; the wave's range ends at its last entry (0 when empty) and
// never above a data byte.
VariedParameter ParameterOfBox(std::size_t box, int waveCount);

// The spread (standard deviation) of a numeric step at amount 0 .. 1 for a range of width
// max - min: 2 x amount^2 x width, so 10 % moves a 0 .. 127 parameter by about 2.5 and 50 % by
// half its range.
double StepSpread(double amount, int width);

// Varies every ticked parameter of record by amount (0 .. 1). At 1 each one is drawn uniformly
// over its range, one draw per ticked box in the box order: the random generator's DO. Below 1
// a numeric parameter moves by a normally distributed step of StepSpread, drawn again until it
// lands in range; a list parameter takes another of its values with probability amount. At 0
// nothing changes and nothing is drawn. Returns whether any box was ticked.
bool Vary(SoundPartRecord& record, const RandomTicks& ticked, double amount, std::mt19937& rng, int waveCount);

// Moves every ticked parameter the fraction (0 .. 1) of the way toward target, or as far away
// from it, clamped to its range. A list parameter takes the target's value (away: a value other
// than the target's) with probability fraction.
void Nudge(SoundPartRecord& record, const SoundPartRecord& target, const RandomTicks& ticked, double fraction,
           bool away, std::mt19937& rng, int waveCount);

// Each ticked parameter is taken from other with probability share (0 .. 1): a list one takes
// other's value, a numeric one lands anywhere between the two values, both included.
void Cross(SoundPartRecord& record, const SoundPartRecord& other, const RandomTicks& ticked, double share,
           std::mt19937& rng);

// The sound at t (0 = a, 1 = b): numeric parameters interpolated and rounded; list parameters and
// every other byte switch from a to b at the middle (t >= 0.5).
SoundPartRecord Blend(const SoundPartRecord& a, const SoundPartRecord& b, double t);

// The sound at (x, y) of a square whose corners hold corners[0] at (0, 0), [1] at (1, 0), [2] at
// (0, 1) and [3] at (1, 1): numeric parameters bilinear, everything else the nearest corner's.
SoundPartRecord Blend4(const std::array<SoundPartRecord, 4>& corners, double x, double y);

}  // namespace dazur::explore
