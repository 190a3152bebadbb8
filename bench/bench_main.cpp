// The benchmarks run inside a Qt application, so the GUI-thread hand-offs work as in dazur; the
// windows measured need no screen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "widgets/Palette.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dazur::widgets::UseFlatLook();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
