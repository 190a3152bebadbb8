// dazur_window_bench: how long the effects, system and mixer windows take to show, the first
// time and again, beside a bare QDialog of the same size. A showing counts from show() until
// the window's first paint has been handled. Run it under a display (Xvfb) or with
// QT_QPA_PLATFORM=offscreen. A process shows each window for the first time once: run it several
// times and take the median of the first showings.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "PaintWatch.h"
#include "app/Application.h"
#include "editor/TfrmMain.h"
#include "midi/VirtualMidiBackend.h"
#include "widgets/FlatControls.h"
#include "widgets/Palette.h"

namespace {

constexpr int kRepeats = 41;

using dazur::bench::PaintWatch;

double ShowMilliseconds(QWidget& window) {
  PaintWatch watch;
  window.installEventFilter(&watch);
  QElapsedTimer timer;
  timer.start();
  window.show();
  dazur::bench::WaitForPaint(watch, 5000);
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  window.removeEventFilter(&watch);
  return ms;
}

struct Timing {
  double first;
  double againMedian;
};

Timing Measure(QWidget& window) {
  Timing t{ShowMilliseconds(window), 0};
  window.hide();
  QApplication::processEvents();
  std::vector<double> again;
  for (int i = 0; i < kRepeats; ++i) {
    again.push_back(ShowMilliseconds(window));
    window.hide();
    QApplication::processEvents();
  }
  std::nth_element(again.begin(), again.begin() + kRepeats / 2, again.end());
  t.againMedian = again[kRepeats / 2];
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  dazur::widgets::UseFlatLook();
  QTemporaryDir dir;
  auto backend = std::make_shared<dazur::midi::VirtualMidiBackend>();
  dazur::TDeviceState state;
  QElapsedTimer created;
  created.start();
  dazur::Application app(state, backend, backend,
                         dazur::SettingsFile(std::filesystem::path(dir.path().toStdString()) / "dazur.ini"));
  std::printf("platform %s; all windows created in %.2f ms; %d showings again per window\n",
              qPrintable(QApplication::platformName()), static_cast<double>(created.nsecsElapsed()) / 1e6, kRepeats);
  // As in use, the main window is up before any other window shows: the first showings below do
  // not pay for the fonts and the style of the whole program.
  const double mainFirst = ShowMilliseconds(app.Main());
  std::printf("main window first shown in %.2f ms\n", mainFirst);
  std::printf("%-8s %10s %10s   %18s %18s\n", "window", "first ms", "again ms", "bare QDialog first", "again ms");
  const struct {
    const char* name;
    dazur::Window window;
  } windows[] = {{"Effect", dazur::Window::Effect}, {"System", dazur::Window::System}, {"Mixer", dazur::Window::Mixer}};
  for (const auto& w : windows) {
    dazur::widgets::TBorderlessWindow& window = *app.WindowOf(w.window);
    window.setModal(false);  // shown as the modal mixer shows, without its event loop
    const Timing ours = Measure(window);
    QDialog bare(nullptr, Qt::Window | Qt::FramelessWindowHint);
    bare.setFixedSize(window.size());
    const Timing base = Measure(bare);
    std::printf("%-8s %10.2f %10.2f   %18.2f %18.2f   (%dx%d)\n", w.name, ours.first, ours.againMedian, base.first,
                base.againMedian, window.width(), window.height());
  }
  return 0;
}
