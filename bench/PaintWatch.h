#pragma once
// A window's or view's next paint, for the benchmarks that time how soon the user sees something:
// showing a window, or a table after a search.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

namespace dazur::bench {

class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Runs the event loop until the watched widget has painted, or limitMs have passed.
inline void WaitForPaint(PaintWatch& watch, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!watch.painted && timer.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace dazur::bench
