// The benchmarks run inside a Qt application, so the GUI-thread hand-offs work as in dazur; the
// windows measured need no screen. A benchmark that stopped with an error makes the run fail, so
// a broken one is not mistaken for a figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/WaveLists.h"
#include "widgets/Palette.h"

namespace {

class FailureCountingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours on a terminal only, as the library's own reporter does: a log stays plain text.
  FailureCountingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) failed.push_back(run.benchmark_name());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::vector<std::string> failed;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  dazur::widgets::UseFlatLook();
  // The shipped name lists, wherever the benchmarks are started from.
  dazur::SetListFolders({DAZUR_DATA_DIR});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  FailureCountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failed.empty()) return 0;
  std::fprintf(stderr, "dazur_bench: %zu benchmark(s) failed:", reporter.failed.size());
  for (const std::string& name : reporter.failed) std::fprintf(stderr, " %s", name.c_str());
  std::fprintf(stderr, "\n");
  return 1;
}
