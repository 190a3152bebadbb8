// dazur_library_bench: the library at the sizes it is made for, figures printed with their ratio
// to what they must stay under.
//   - importing 10,000 .dzr files (under 5 s);
//   - with 100,000 sounds: the library window's first showing with the table filled, the
//     database opened on the way (under 100 ms), and a search as the user types, each key from
//     its press to the table painted again (median and 99th percentile under 20 ms);
//   - the memory the window takes over 1,000, 10,000 and 100,000 rows, scrolled from top to
//     bottom (not proportional to the rows).
// Each window figure comes from a process of its own (a first showing happens once a process);
// run under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PaintWatch.h"
#include "app/Application.h"
#include "editor/TfrmMain.h"
#include "library/LibraryFiles.h"
#include "library/TfrmLibrary.h"
#include "midi/VirtualMidiBackend.h"
#include "widgets/Palette.h"

namespace {

using namespace dazur;

double Since(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// The time this thread ran: what a key costs whatever else the machine does meanwhile.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Resident memory of the program's own (heap, stacks), or of the files it maps ("RssFile:"),
// which the library's database is read through: the system's file cache, shared and given back
// under pressure.
long ResidentKiB(const char* kind = "RssAnon:") {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(kind, 0) == 0) return std::stol(line.substr(std::strlen(kind)));
  }
  return 0;
}

// A sound of a part, the seed in its first two bytes: as many different sounds as seeds.
SoundPartRecord Sound(int part, int seed) {
  SoundPartRecord r{};
  r[0] = static_cast<std::uint8_t>(part);
  r[1] = static_cast<std::uint8_t>(seed & 0x7F);
  r[2] = static_cast<std::uint8_t>((seed >> 7) & 0x7F);
  r[3] = static_cast<std::uint8_t>((seed >> 14) & 0x7F);
  for (std::size_t i = 4; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>((seed * 13 + i * 5) % 128);
  return r;
}

// Names as a collection grows them: part words, characters, numbers, a few tags.
void Fill(const std::filesystem::path& file, int rows) {
  const char* parts[] = {"Kick", "Snare", "Hihat", "Perc", "Bass"};
  const char* words[] = {"Hart", "Weich", "Tief", "Dark", "Bright", "Roll", "Tight", "Open", "Dusty", "Acid", "Deep",
                         "Punch", "Lo-Fi", "Vintage", "Club", "Techno", "House", "Dub", "Rund", "Über"};
  const char* tags[] = {"", "", "", "808", "909", "live", "dark", "studio", "favourit", "techno, dark"};
  std::mt19937 random(21);
  library::Library library(file);
  std::vector<library::Addition> batch;
  for (int i = 0; i < rows; ++i) {
    const int part = 1 + static_cast<int>(random() % 5);
    std::string name = std::string(parts[part - 1]) + " " + words[random() % 20];
    if (random() % 2) name += std::string(" ") + words[random() % 20];
    name += " " + std::to_string(random() % 1000);
    batch.push_back({.item = library::SoundItem(part, Sound(part, i)),
                     .name = name,
                     .tags = tags[random() % 10],
                     .source = "/home/user/sounds/" + std::string(words[random() % 20]) + "/" + name + ".dzr",
                     .asked = true});
    if (batch.size() == 5000 || i + 1 == rows) {
      library.AddAll(batch);
      batch.clear();
    }
  }
}

using dazur::bench::PaintWatch;
void WaitForPaint(PaintWatch& watch) { dazur::bench::WaitForPaint(watch, 1000); }

// One process over one library: the window's first showing, the typing, the memory scrolled.
int WindowRun(int argc, char** argv, const std::string& libraryFile, bool typing) {
  qputenv("DAZUR_LIBRARY", libraryFile.c_str());
  QApplication qt(argc, argv);
  widgets::UseFlatLook();
  QTemporaryDir dir;
  auto backend = std::make_shared<midi::VirtualMidiBackend>();
  TDeviceState state;
  Application app(state, backend, backend, SettingsFile(std::filesystem::path(dir.path().toStdString()) / "dazur.ini"));
  app.Main().show();
  if (!QTest::qWaitForWindowExposed(&app.Main())) std::fprintf(stderr, "the main window was not shown\n");
  auto& window = *static_cast<TfrmLibrary*>(app.WindowOf(Window::Library));
  QTableView* table = window.Table();
  PaintWatch watch;
  table->viewport()->installEventFilter(&watch);
  const long before = ResidentKiB();
  const long mappedBefore = ResidentKiB("RssFile:");

  QElapsedTimer timer;
  timer.start();
  app.ShowWindow(Window::Library);  // the database opens here
  while (table->model()->rowCount() == 0 && timer.elapsed() < 5000) QApplication::processEvents();
  WaitForPaint(watch);
  const double open = Since(timer);
  std::printf("open %.3f rows %d\n", open, table->model()->rowCount());
  if (table->model()->rowCount() == 0) return 1;

  if (typing) {
    // Searches as users type them, each key timed from its press to the table painted.
    const char* typed[] = {"snare roll", "kick 12", "bass acid 9", "dark", "uber", "hihat open 1", "t", "zzz"};
    QLineEdit* search = window.findChild<QLineEdit*>("edtSuche");
    for (const char* text : typed) {
      search->clear();
      QApplication::processEvents();
      for (const char* c = text; *c; ++c) {
        watch.painted = false;
        QElapsedTimer key;
        key.start();
        const double cpu = ThreadCpuMs();
        QTest::keyClick(search, *c);
        WaitForPaint(watch);
        std::printf("key %.3f %.3f %lld %s\n", Since(key), ThreadCpuMs() - cpu,
                    static_cast<long long>(window.Model().Count()), qPrintable(search->text()));
      }
    }
    search->clear();
    QApplication::processEvents();
  }

  // Scrolled from the top to the bottom a screen at a time, every row shown on the way painted.
  QScrollBar* bar = table->verticalScrollBar();
  const int steps = 200;
  for (int s = 0; s <= steps; ++s) {
    watch.painted = false;
    bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * s / steps));
    WaitForPaint(watch);
  }
  std::printf("memory %ld mapped %ld pages %zu\n", ResidentKiB() - before, ResidentKiB("RssFile:") - mappedBefore,
              window.Model().PagesRead());
  return 0;
}

struct WindowFigures {
  std::vector<double> opens;
  std::vector<double> keys;
  std::vector<double> keysCpu;
  std::vector<std::pair<double, std::string>> slowest;  // wall time, the text typed and its matches
  long memoryKiB = 0;
  long mappedKiB = 0;
  long pages = 0;
};

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " " + five;
}

void Collect(const QString& self, const std::string& file, bool typing, WindowFigures& figures) {
  QProcess run;
  run.start(self, {typing ? "--type" : "--window", QString::fromStdString(file)});
  run.waitForFinished(120000);
  for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 2) continue;
    if (words[0] == "open") figures.opens.push_back(words[1].toDouble());
    if (words[0] == "key" && words.size() >= 4) {
      figures.keys.push_back(words[1].toDouble());
      figures.keysCpu.push_back(words[2].toDouble());
      qsizetype at = 0;
      for (int space = 0; space < 4 && at >= 0; ++space) at = line.indexOf(' ', at + (space > 0 ? 1 : 0));
      const std::string typed = at >= 0 ? line.mid(at + 1).toStdString() : std::string();
      figures.slowest.emplace_back(words[1].toDouble(), "'" + typed + "' (" + words[3].toStdString() + " matches)");
    }
    if (words[0] == "memory" && words.size() >= 6) {
      figures.memoryKiB = words[1].toLong();
      figures.mappedKiB = words[3].toLong();
      figures.pages = words[5].toLong();
    }
  }
  if (run.exitCode() != 0) std::fprintf(stderr, "%s", run.readAllStandardError().constData());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::string(argv[1]) == "--window" || std::string(argv[1]) == "--type")) {
    return WindowRun(argc, argv, argv[2], std::string(argv[1]) == "--type");
  }
  // A library to look at by hand: dazur_library_bench --fill FILE ROWS.
  if (argc == 4 && std::string(argv[1]) == "--fill") {
    QCoreApplication qt(argc, argv);
    Fill(argv[2], std::stoi(argv[3]));
    return 0;
  }
  QCoreApplication qt(argc, argv);
  const QString self = QCoreApplication::applicationFilePath();
  std::printf("load average (1 and 5 min) at the start: %s on %d cores\n", LoadAverage().c_str(),
              QThread::idealThreadCount());
  QTemporaryDir dir;
  const std::filesystem::path root(dir.path().toStdString());

  // Importing 10,000 files.
  {
    const std::filesystem::path in = root / "import";
    for (int i = 0; i < 10000; ++i) {
      const SoundPartRecord r = Sound(1 + i % 5, i);
      std::filesystem::create_directories(in / std::to_string(i / 500));
      std::ofstream(in / std::to_string(i / 500) / ("Sound " + std::to_string(i) + ".dzr"), std::ios::binary)
          .write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
    }
    library::Library library(root / "import.sqlite");
    library.Open();
    QElapsedTimer timer;
    timer.start();
    library::LibraryImport import(library, {in});
    while (import.Step()) {
    }
    const double seconds = Since(timer) / 1000;
    std::printf("import of 10,000 .dzr files: %.2f s (%zu added), %.2f of the 5 s allowed, %.0f files/s\n", seconds,
                import.Report().added, seconds / 5, 10000 / seconds);
  }

  // The libraries the window is measured over.
  std::vector<std::pair<int, std::string>> libraries;
  for (const int rows : {1000, 10000, 100000}) {
    const std::string file = (root / ("rows" + std::to_string(rows) + ".sqlite")).string();
    QElapsedTimer timer;
    timer.start();
    Fill(file, rows);
    std::printf("library of %d sounds made in %.2f s (%.1f MB)\n", rows, Since(timer) / 1000,
                static_cast<double>(std::filesystem::file_size(file)) / 1e6);
    libraries.emplace_back(rows, file);
  }

  WindowFigures big;
  for (int run = 0; run < 7; ++run) Collect(self, libraries.back().second, run < 3, big);
  if (big.opens.empty() || big.keys.empty()) {
    std::fprintf(stderr, "the window runs gave no figures\n");
    return 1;
  }
  const double openMedian = Percentile(big.opens, 0.5);
  std::printf("window over 100,000 sounds, first showing with the table filled: median %.1f ms, worst %.1f ms of %zu "
              "processes; %.2f of the 100 ms allowed\n",
              openMedian, *std::max_element(big.opens.begin(), big.opens.end()), big.opens.size(), openMedian / 100);
  const double keyMedian = Percentile(big.keys, 0.5), key99 = Percentile(big.keys, 0.99);
  std::printf("search as you type over 100,000 sounds, key press to table painted: median %.2f ms, 99th percentile "
              "%.2f ms, worst %.2f ms (%zu keys); %.2f and %.2f of the 20 ms allowed\n",
              keyMedian, key99, *std::max_element(big.keys.begin(), big.keys.end()), big.keys.size(), keyMedian / 20,
              key99 / 20);
  std::printf("  the same keys in the GUI thread's own CPU time: median %.2f ms, 99th percentile %.2f ms\n",
              Percentile(big.keysCpu, 0.5), Percentile(big.keysCpu, 0.99));
  std::sort(big.slowest.rbegin(), big.slowest.rend());
  std::printf("  slowest keys:");
  for (std::size_t k = 0; k < 4 && k < big.slowest.size(); ++k) {
    std::printf(" %.1f ms %s;", big.slowest[k].first, big.slowest[k].second.c_str());
  }
  std::printf("\n  load average (1 and 5 min) after the runs: %s on %d cores\n", LoadAverage().c_str(),
              QThread::idealThreadCount());

  std::printf("memory the window took of the program's own, scrolled from top to bottom a screen at a time "
              "(and, apart, the library file's pages read through the mapping):\n");
  long smallest = 0;
  for (const auto& [rows, file] : libraries) {
    WindowFigures f;
    Collect(self, file, false, f);
    if (smallest == 0) smallest = std::max(1L, f.memoryKiB);
    // Beyond the smallest library: what each further row costs.
    const double perRow = rows > 1000 ? static_cast<double>(f.memoryKiB - smallest) * 1024 / (rows - 1000) : 0;
    std::printf("  %6d rows: %6ld KiB, %.1f bytes a row more than at 1,000 rows (%d times the rows); file pages %ld "
                "KiB; %ld pages of %d rows read, %zu kept\n",
                rows, f.memoryKiB, perRow, rows / 1000, f.mappedKiB, f.pages, library::LibraryModel::kPageRows,
                library::LibraryModel::kCachedPages);
  }
  return 0;
}
