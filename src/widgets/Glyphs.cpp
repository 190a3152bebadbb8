/*
 * Paints the program's small pictures (file, tool and wave symbols) with QPainter on a 16-unit
 * logical grid and bundles them into icons. GlyphPixmap draws one glyph at a given device pixel
 * ratio, MakeGlyph collects the ratios 1, 2 and 3 into a QIcon, and ToolbarButton puts such an
 * icon on a named, auto-raised tool button. Each glyph without its own case in GlyphPixmap falls
 * through to Wave.
 */
#include "widgets/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <cmath>

#include "widgets/FlatControls.h"

namespace dazur::widgets {
namespace {

// Logical edge length; a pixmap has kSize × scale device pixels.
constexpr int kSize = 16;

void Wave(QPainter& p, Glyph glyph) {
  QPainterPath path;
  switch (glyph) {
    case Glyph::Sine:
      path.moveTo(1, 8);
      // x runs from 1 to 15 and the phase (x − 1)·2π/14 completes one period over those 14 units.
      // With amplitude 5 around y 8, y spans 3..13, the same height as the other waves. The minus
      // makes the first half rise on screen: x 8 gives phase π and y 8.
      for (int x = 1; x <= 15; ++x) path.lineTo(x, 8 - 5 * std::sin((x - 1) * 2 * M_PI / 14));
      break;
    case Glyph::UpSaw:
      path.moveTo(1, 13);
      // The vertical drop at x 8 splits the line into two teeth.
      path.lineTo(8, 3);
      path.lineTo(8, 13);
      path.lineTo(15, 3);
      break;
    case Glyph::DownSaw:
      path.moveTo(1, 3);
      path.lineTo(8, 13);
      path.lineTo(8, 3);
      path.lineTo(15, 13);
      break;
    case Glyph::Square:
      path.moveTo(1, 13);
      path.lineTo(1, 3);
      path.lineTo(8, 3);
      path.lineTo(8, 13);
      path.lineTo(15, 13);
      path.lineTo(15, 3);
      break;
    default: {  // stepped random
      // Seven levels, each held for two units: step i runs from x 1 + 2i to 3 + 2i, so the last
      // one (i = 6) ends at x 15.
      const int ys[] = {9, 4, 12, 6, 10, 3, 11};
      path.moveTo(1, ys[0]);
      for (int i = 0; i < 7; ++i) {
        path.lineTo(1 + 2 * i, ys[i]);
        path.lineTo(3 + 2 * i, ys[i]);
      }
    }
  }
  // The wave pen is thicker than the one-pixel pen GlyphPixmap sets for the other glyphs.
  p.setPen(QPen(Qt::black, 1.4));
  p.drawPath(path);
}

}  // namespace

QIcon MakeGlyph(Glyph glyph) {
  // Drawn for each scale a desktop may use, so that a scaled window shows sharp pictures.
  QIcon icon;
  // Each pixmap carries its own device pixel ratio, which QIcon uses to choose one for the screen.
  for (const int scale : {1, 2, 3}) icon.addPixmap(GlyphPixmap(glyph, scale));
  return icon;
}

QPixmap GlyphPixmap(Glyph glyph, int scale) {
  // For scale 2 this gives 32×32 device pixels; with the ratio set, the painter still sees a 16×16
  // surface, so every case uses the same coordinates.
  QPixmap pixmap(kSize * scale, kSize * scale);
  pixmap.setDevicePixelRatio(scale);
  // A new QPixmap holds undefined content, so it is cleared before drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  switch (glyph) {
    case Glyph::Open:
      p.setBrush(QColor(230, 200, 90));
      p.drawPolygon(QPolygonF({{1, 4}, {6, 4}, {7, 6}, {14, 6}, {14, 13}, {1, 13}}));
      break;
    case Glyph::Save:
      p.setBrush(QColor(70, 90, 160));
      p.drawRect(2, 2, 12, 12);
      p.setBrush(Qt::white);
      p.drawRect(4, 2, 8, 5);
      p.drawRect(5, 10, 6, 4);
      break;
    case Glyph::System:
      p.setBrush(QColor(150, 150, 150));
      p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 8), 2, 2);
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(8 + 5.5 * std::cos(a), 8 + 5.5 * std::sin(a)), QPointF(8 + 7.5 * std::cos(a), 8 + 7.5 * std::sin(a)));
      }
      break;
    case Glyph::Effect:
      p.setBrush(Qt::NoBrush);
      // Angles are in sixteenths of a degree: each arc starts at −60° and spans 120°, opening to
      // the right. The radii are 2, 4 and 6.
      for (int r = 2; r <= 7; r += 2) p.drawArc(QRectF(8 - r, 8 - r, 2 * r, 2 * r), -60 * 16, 120 * 16);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(4, 8), 1.5, 1.5);
      break;
    case Glyph::Mixer:
      for (int i = 0; i < 3; ++i) {
        // The sliders stand at x 3, 8 and 13, with knobs at y 4, 7 and 10.
        const int x = 3 + 5 * i;
        p.drawLine(x, 2, x, 14);
        p.setBrush(QColor(162, 154, 130));
        p.drawRect(x - 2, 4 + 3 * i, 4, 3);
      }
      break;
    case Glyph::Random:
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(2, 2, 12, 12), 2, 2);
      p.setBrush(Qt::black);
      for (QPointF dot : {QPointF(5, 5), QPointF(8, 8), QPointF(11, 11), QPointF(11, 5), QPointF(5, 11)}) p.drawEllipse(dot, 1, 1);
      break;
    case Glyph::Pad:
      p.setBrush(Qt::white);
      p.drawRect(2, 2, 12, 12);
      p.drawLine(8, 3, 8, 13);
      p.drawLine(3, 8, 13, 8);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(10.5, 5.5), 1.5, 1.5);
      break;
    case Glyph::Midi:
      p.setBrush(QColor(60, 60, 60));
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setBrush(Qt::white);
      for (int i = 0; i < 5; ++i) {
        // The angles π to 2π in quarter steps put five holes on the upper half (y grows
        // downwards), and the +1 moves them down a pixel.
        const double a = M_PI + i * M_PI / 4;
        p.drawEllipse(QPointF(8 + 4 * std::cos(a), 8 + 4 * std::sin(a) + 1), 0.9, 0.9);
      }
      break;
    case Glyph::Help: {
      p.setBrush(QColor(70, 110, 200));
      p.drawEllipse(QPointF(8, 8), 7, 7);
      QFont font = p.font();
      font.setBold(true);
      font.setPixelSize(11);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, "?");
      break;
    }
    case Glyph::Guide: {
      // An open book: two pages with lines of text.
      p.setPen(QPen(QColor(40, 40, 40), 1));
      p.setBrush(QColor(250, 248, 240));
      p.drawPolygon(QPolygonF({QPointF(1, 3.5), QPointF(7.5, 4.5), QPointF(7.5, 14), QPointF(1, 13)}));
      p.drawPolygon(QPolygonF({QPointF(15, 3.5), QPointF(8.5, 4.5), QPointF(8.5, 14), QPointF(15, 13)}));
      p.setPen(QPen(QColor(70, 110, 200), 0.8));
      for (int line = 0; line < 3; ++line) {
        const qreal y = 6.5 + 2.2 * line;
        p.drawLine(QPointF(2.5, y), QPointF(6.5, y + 0.5));
        p.drawLine(QPointF(9.5, y + 0.5), QPointF(13.5, y));
      }
      break;
    }
    case Glyph::Undo:
    case Glyph::Redo: {
      // A curved arrow turning back (undo) or onwards (redo).
      if (glyph == Glyph::Redo) {
        // Together these map x to 16 − x, so redo is the undo arrow mirrored.
        p.translate(kSize, 0);
        p.scale(-1, 1);
      }
      p.setPen(QPen(QColor(40, 40, 40), 1.6));
      p.setBrush(Qt::NoBrush);
      QPainterPath arc;
      arc.moveTo(4, 7);
      arc.cubicTo(8, 3, 15, 5, 13, 11);
      arc.lineTo(11, 13);
      p.drawPath(arc);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 40, 40));
      p.drawPolygon(QPolygonF({{1, 9}, {3, 3}, {7, 8}}));
      break;
    }
    case Glyph::Backup:
    case Glyph::Restore: {
      // A box, and an arrow into it (backup) or out of it (restore).
      p.setBrush(QColor(162, 154, 130));
      p.drawRect(QRectF(2, 9, 12, 5));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(10, 36, 106));
      if (glyph == Glyph::Backup) {
        // Backup: the shaft runs from y 1 to 6 and the head points down to y 10, into the box
        // whose top is at y 9. Restore turns this around, pointing up to y 1.
        p.drawRect(QRectF(6.5, 1, 3, 5));
        p.drawPolygon(QPolygonF({{3.5, 5}, {12.5, 5}, {8, 10}}));
      } else {
        p.drawRect(QRectF(6.5, 5, 3, 5));
        p.drawPolygon(QPolygonF({{3.5, 6}, {12.5, 6}, {8, 1}}));
      }
      break;
    }
    case Glyph::History:
      p.setBrush(Qt::white);
      p.drawRect(2, 1, 12, 14);
      // Draws lines at y 4, 7 and 10; 13 is past the limit of 12.
      for (int y = 4; y <= 12; y += 3) p.drawLine(4, y, 12, y);
      break;
    case Glyph::Monitor: {
      // A screen with a trace on it, on its foot.
      p.setBrush(QColor(20, 40, 30));
      p.drawRoundedRect(QRectF(1, 1.5, 14, 10), 1.5, 1.5);
      p.setPen(QPen(QColor(90, 230, 120), 1.2));
      QPainterPath trace;
      trace.moveTo(2.5, 7);
      for (const QPointF& point : {QPointF(5, 7), QPointF(6.5, 3.5), QPointF(8.5, 10), QPointF(10, 6),
                                   QPointF(11, 7), QPointF(13.5, 7)}) {
        trace.lineTo(point);
      }
      p.drawPath(trace);
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(QPointF(8, 11.5), QPointF(8, 13.5));
      p.drawLine(QPointF(4.5, 14.5), QPointF(11.5, 14.5));
      break;
    }
    case Glyph::Library:
    case Glyph::Keep: {
      // Three books on a shelf; with a plus for "In Bibliothek".
      const QColor spines[] = {QColor(150, 60, 50), QColor(70, 90, 160), QColor(162, 154, 130)};
      for (int i = 0; i < 3; ++i) {
        p.setBrush(spines[i]);
        // The middle book is shorter but starts lower: all three end at y 14.5, just above the
        // shelf line at 15.
        p.drawRect(QRectF(1.5 + 4 * i, i == 1 ? 4.5 : 2.5, 3, i == 1 ? 10 : 12));
      }
      p.drawLine(QPointF(0.5, 15), QPointF(15.5, 15));
      if (glyph == Glyph::Keep) {
        p.setPen(QPen(QColor(10, 110, 40), 2));
        p.drawLine(QPointF(13, 1), QPointF(13, 8));
        p.drawLine(QPointF(9.5, 4.5), QPointF(16, 4.5));
      }
      break;
    }
    // This includes the wave kinds and any other glyph without its own case.
    default: Wave(p, glyph);
  }
  p.end();
  return pixmap;
}

QToolButton* ToolbarButton(QWidget* toolbar, const char* name, const QString& hint, Glyph glyph, int x) {
  auto* button = new QToolButton(toolbar);
  Name(button, name, hint);
  button->setToolTip(hint);
  button->setIcon(MakeGlyph(glyph));
  // Each button is 23 pixels square, one pixel below the toolbar's top, at the x the caller
  // passes; the hint is used both as the accessible name and as the tool tip.
  button->setGeometry(x, 1, 23, 23);
  button->setAutoRaise(true);
  return button;
}

}  // namespace dazur::widgets
