// dazur_monitor_flood_bench: the editor with its MIDI monitor open while dazur-flood sends it
// 10,000 SysEx messages a second for 10 s over JACK (sound dumps nobody asked for). A thread
// posts an event to the GUI thread every 5 ms; the time until it is handled says how well the
// event loop keeps answering. Prints the percentiles of that, what reached the monitor, and the
// resident memory before and after. Run against a JACK server (scripts/bench starts one), under
// a display or with QT_QPA_PLATFORM=offscreen.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "editor/TfrmMain.h"
#include "midi/RtMidiBackend.h"
#include "monitor/TfrmMonitor.h"
#include "widgets/Palette.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 10'000;
constexpr int kSeconds = 10;

long RssKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// An event stamped when it was posted; its receiver notes how long it waited.
class Probe : public QObject {
 public:
  static inline const QEvent::Type kType = static_cast<QEvent::Type>(QEvent::registerEventType());
  struct Stamped : QEvent {
    explicit Stamped(Clock::time_point at) : QEvent(kType), posted(at) {}
    Clock::time_point posted;
  };
  bool event(QEvent* e) override {
    if (e->type() != kType) return QObject::event(e);
    const auto waited = Clock::now() - static_cast<Stamped*>(e)->posted;
    std::lock_guard lock(mutex);
    if (recording) waits.push_back(std::chrono::duration<double, std::milli>(waited).count());
    return true;
  }
  std::mutex mutex;
  bool recording = false;
  std::vector<double> waits;
};

void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication qt(argc, argv);
  dazur::widgets::UseFlatLook();
  if (!dazur::test::JackServerConfigured()) {
    std::fprintf(stderr, "dazur_monitor_flood_bench: no JACK server in JACK_DEFAULT_SERVER (scripts/bench starts one)\n");
    return 2;
  }
  const std::string tag = std::to_string(getpid());
  dazur::test::DeviceProcess device("dazur-bench-flooded-" + tag);
  if (!device.Ready()) return 1;
  // A sound dump of the Snare, 48 bytes: understood, but never asked for.
  std::string dump = "F03F0025440102";
  for (int i = 0; i < 40; ++i) dump += "10";
  dump += "F7";
  const std::string floodName = "dazur-bench-flood-" + tag;
  QProcess flood;
  flood.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  flood.start(DAZUR_FLOOD_PATH, {"--name", QString::fromStdString(floodName), "--count",
                                 QString::number(kRate * kSeconds), "--seconds", QString::number(kSeconds), "--wait",
                                 "4", "--hex", QString::fromStdString(dump)});
  if (!flood.waitForStarted(5000) || !flood.waitForReadyRead(5000)) {
    std::fprintf(stderr, "dazur_monitor_flood_bench: dazur-flood did not start\n");
    return 1;
  }

  QTemporaryDir dir;
  dazur::SettingsFile settings(std::filesystem::path(dir.path().toStdString()) / "dazur.ini");
  settings.WriteSetting("MidiIn", floodName + ":midi");
  settings.WriteSetting("MidiOut", device.InPort());
  auto backend = std::make_shared<dazur::midi::RtMidiBackend>(dazur::midi::RtApi::Jack, "dazur-bench-editor-" + tag);
  dazur::TDeviceState state;
  dazur::Application app(state, backend, backend, settings);
  app.Main().FormCreate();
  app.Main().show();
  app.ShowWindow(dazur::Window::Monitor);
  auto* monitor = static_cast<dazur::monitor::TfrmMonitor*>(app.WindowOf(dazur::Window::Monitor));
  Wait(1500);
  const long before = RssKilobytes();

  Probe probe;
  std::atomic<bool> posting{true};
  std::thread poster([&] {
    while (posting.load()) {
      QCoreApplication::postEvent(&probe, new Probe::Stamped(Clock::now()));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // The flood starts about 4 s after dazur-flood came up; measured until it has ended.
  {
    std::lock_guard lock(probe.mutex);
    probe.recording = true;
  }
  QElapsedTimer floodClock;
  floodClock.start();
  while (flood.state() != QProcess::NotRunning && floodClock.elapsed() < 60'000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  {
    std::lock_guard lock(probe.mutex);
    probe.recording = false;
  }
  posting.store(false);
  poster.join();
  Wait(2000);
  const long after = RssKilobytes();

  std::vector<double> waits;
  {
    std::lock_guard lock(probe.mutex);
    waits = probe.waits;
  }
  const QString status = monitor->Status()->text();
  std::printf("flood: %d SysEx messages of 48 bytes a second for %d s over JACK, monitor open (%s)\n", kRate, kSeconds,
              qPrintable(QApplication::platformName()));
  std::printf("monitor: %s\n", qPrintable(status));
  std::printf("event loop, posted event handled after: median %.2f ms, p99 %.2f ms, max %.2f ms (%zu probes)\n",
              Percentile(waits, 0.5), Percentile(waits, 0.99), Percentile(waits, 1.0), waits.size());
  std::printf("resident memory: before %ld kB, after %ld kB, difference %+ld kB\n", before, after, after - before);
  const bool ok = Percentile(waits, 0.99) <= 50 && after - before <= 20 * 1024;
  std::printf("%s\n", ok ? "within bounds (p99 <= 50 ms, memory within 20 MB)" : "OUT OF BOUNDS");
  return ok ? 0 : 1;
}
