#pragma once
// The toolbar's and the LFO buttons' little pictures, drawn here rather than taken from anywhere.
#include <QIcon>
#include <QPixmap>

class QToolButton;
class QWidget;

namespace dazur::widgets {

enum class Glyph {
  Open, Save, System, Effect, Mixer, Random, Pad, Midi, Help, Guide, Undo, Redo, History, Backup, Restore,
  Library, Keep,
  Sine, UpSaw, DownSaw, Square, RandomWave,
  Monitor
};

QIcon MakeGlyph(Glyph glyph);
// One picture at a scale: 16 x 16 logical pixels, drawn at scale times as many.
QPixmap GlyphPixmap(Glyph glyph, int scale);

// A flat 23 x 23 toolbar button with its picture, at x in a toolbar panel; its hint is also its
// accessible name.
QToolButton* ToolbarButton(QWidget* toolbar, const char* name, const QString& hint, Glyph glyph, int x);

}  // namespace dazur::widgets
