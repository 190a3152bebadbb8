#pragma once
// The toolbar's and the LFO buttons' little pictures, drawn here rather than taken from anywhere.
#include <QIcon>

namespace dazur::widgets {

enum class Glyph { Open, Save, System, Effect, Mixer, Random, Pad, Midi, Help, Sine, UpSaw, DownSaw, Square, RandomWave };

QIcon MakeGlyph(Glyph glyph);

}  // namespace dazur::widgets
