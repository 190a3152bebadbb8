/*
 * Randomises and interpolates a part's sound record. Each ticked box goes through ParameterOfBox
 * to its record byte, its range and whether it is a list. Vary, Nudge and Cross then change those
 * bytes in place, drawing from the caller's mt19937. Blend and Blend4 build a new record from two
 * or four records and interpolate only the bytes of kSoundSliders. Every other byte is copied from
 * the nearest input.
 */
#include "explore/Variation.h"

#include <algorithm>
#include <cmath>

#include "editor/SoundParameters.h"

namespace dazur::explore {
namespace {

// Clamping in long lets sums such as byte ± move fall out of range before being pulled back to min
// .. max.
int Clamp(long value, const VariedParameter& p) { return static_cast<int>(std::clamp<long>(value, p.min, p.max)); }

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// The two ends answer without using the distribution, so a certain or impossible event draws
// nothing from rng.
bool Chance(double probability, std::mt19937& rng) {
  if (probability <= 0.0) return false;
  if (probability >= 1.0) return true;
  return std::bernoulli_distribution(probability)(rng);
}

// Any value of the list but current (any at all when current is none of them).
int OtherValue(const VariedParameter& p, int current, std::mt19937& rng) {
  const bool inList = current >= p.min && current <= p.max;
  // When current is in range, one value fewer is drawn and the values from current upward are
  // shifted by one. For example, with range 0 .. 3 and current 2, a draw of 0 .. 2 maps 2 to 3, so
  // 2 never comes out. When min equals max and current is in range, the distribution would be
  // empty; Vary and Nudge check max > min before calling.
  std::uniform_int_distribution<int> draw(p.min, inList ? p.max - 1 : p.max);
  const int value = draw(rng);
  return inList && value >= current ? value + 1 : value;
}

int VaryNumeric(const VariedParameter& p, int current, double amount, std::mt19937& rng) {
  // A value the device holds outside the range (a drive below 27) starts from the nearest end,
  // so that the redraw below always has somewhere to land.
  const int start = Clamp(current, p);
  // For example, amount 0.1 on a 0 .. 127 range gives 2 × 0.01 × 127 = 2.54.
  const double spread = StepSpread(amount, p.max - p.min);
  // Zero spread returns the untouched value, even one outside the range.
  if (spread <= 0.0) return current;
  std::normal_distribution<double> step(0.0, spread);
  for (;;) {
    // start lies in range and a step rounding to 0 is always possible, so the redraw ends.
    const long value = start + std::lround(step(rng));
    if (value >= p.min && value <= p.max) return static_cast<int>(value);
  }
}

}  // namespace

bool IsListByte(std::uint8_t recordByte) {
  return recordByte == kWaveRecordByte || recordByte == kFilterType.recordByte || recordByte == kVcaGate.recordByte ||
         recordByte == kLfoWave.recordByte;
}

bool IsNumericByte(std::uint8_t recordByte) {
  return std::any_of(kSoundSliders.begin(), kSoundSliders.end(),
                     [recordByte](const SoundSlider& s) { return s.recordByte == recordByte; });
}

VariedParameter ParameterOfBox(std::size_t box, int waveCount) {
  const RandomParameter& parameter = kRandomParameters.at(box);
  // A list longer than 128 names still yields a data byte: nothing above 127 goes on the wire.
  const int max = parameter.waveField ? std::clamp(waveCount - 1, 0, 127) : parameter.max;
  return {parameter.recordByte, parameter.min, max, IsListByte(parameter.recordByte)};
}

double StepSpread(double amount, int width) {
  const double a = std::clamp(amount, 0.0, 1.0);
  return 2.0 * a * a * width;
}

bool Vary(SoundPartRecord& record, const RandomTicks& ticked, double amount, std::mt19937& rng, int waveCount) {
  bool any = false;
  for (std::size_t i = 0; i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    // any reports a ticked box even when the amount then leaves it unchanged.
    any = true;
    const VariedParameter p = ParameterOfBox(i, waveCount);
    std::uint8_t& byte = record[p.recordByte];
    // At full amount, list and numeric parameters alike take a uniform draw, so the sequence of
    // draws matches the random generator's DO for the same seed.
    if (amount >= 1.0) {
      // The whole range, exactly as DO has always drawn it.
      byte = Byte(std::uniform_int_distribution<int>(p.min, p.max)(rng));
    } else if (amount <= 0.0 || p.max <= p.min) {
      continue;
    } else if (p.list) {
      if (Chance(amount, rng)) byte = Byte(OtherValue(p, byte, rng));
    } else {
      byte = Byte(VaryNumeric(p, byte, amount, rng));
    }
  }
  return any;
}

void Nudge(SoundPartRecord& record, const SoundPartRecord& target, const RandomTicks& ticked, double fraction,
           bool away, std::mt19937& rng, int waveCount) {
  const double f = std::clamp(fraction, 0.0, 1.0);
  for (std::size_t i = 0; i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    const VariedParameter p = ParameterOfBox(i, waveCount);
    std::uint8_t& byte = record[p.recordByte];
    const int goal = target[p.recordByte];
    if (p.list) {
      // Toward the target, a list value jumps to it with chance f. Away from it, only a value that
      // equals the target is moved, to any other value.
      if (!away) {
        if (byte != goal && Chance(f, rng)) byte = Byte(goal);
      } else if (byte == goal && p.max > p.min && Chance(f, rng)) {
        byte = Byte(OtherValue(p, goal, rng));
      }
      continue;
    }
    // For example, byte 40, goal 100 and f 0.25 give a move of 15, ending at 55 toward the target
    // or 25 away from it. The result is clamped to the parameter's range.
    const long move = std::lround(f * (goal - byte));
    byte = Byte(Clamp(away ? byte - move : byte + move, p));
  }
}

void Cross(SoundPartRecord& record, const SoundPartRecord& other, const RandomTicks& ticked, double share,
           std::mt19937& rng) {
  for (std::size_t i = 0; i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    // Cross takes the byte straight from kRandomParameters and does no clamping, because both
    // inputs already bound the result.
    const std::uint8_t at = kRandomParameters[i].recordByte;
    if (!Chance(share, rng)) continue;
    if (IsListByte(at)) {
      record[at] = other[at];
    } else {
      const auto [low, high] = std::minmax(record[at], other[at]);
      // Both ends are included, so for example values 30 and 30 stay at 30.
      record[at] = Byte(std::uniform_int_distribution<int>(low, high)(rng));
    }
  }
}

SoundPartRecord Blend(const SoundPartRecord& a, const SoundPartRecord& b, double t) {
  const double u = std::clamp(t, 0.0, 1.0);
  // Starting from the nearer record makes every byte that is not numeric switch over at t = 0.5.
  // Numeric bytes are then interpolated; for example, a = 20, b = 60 and t = 0.25 give 30.
  SoundPartRecord result = u >= 0.5 ? b : a;
  for (std::uint8_t at = 0; at < result.size(); ++at) {
    if (IsNumericByte(at)) result[at] = Byte(static_cast<int>(std::lround(a[at] + (b[at] - a[at]) * u)));
  }
  return result;
}

SoundPartRecord Blend4(const std::array<SoundPartRecord, 4>& corners, double x, double y) {
  const double u = std::clamp(x, 0.0, 1.0);
  const double v = std::clamp(y, 0.0, 1.0);
  // Bit 0 of the index comes from x and bit 1 from y; for example, (0.7, 0.2) picks corner 1.
  const std::size_t nearest = (u >= 0.5 ? 1u : 0u) + (v >= 0.5 ? 2u : 0u);
  SoundPartRecord result = corners[nearest];
  // Bilinear weights sum to 1; at the centre (0.5, 0.5) each corner weighs 0.25.
  const double weights[4] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
  for (std::uint8_t at = 0; at < result.size(); ++at) {
    if (!IsNumericByte(at)) continue;
    double value = 0.0;
    for (std::size_t c = 0; c < corners.size(); ++c) value += weights[c] * corners[c][at];
    result[at] = Byte(static_cast<int>(std::lround(value)));
  }
  return result;
}

}  // namespace dazur::explore
