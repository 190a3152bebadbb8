// dazur-screenshot: starts the main window against the built-in simulated device, fetches the
// Bass sound and saves a picture of the window, for the documentation. With --all, every window
// of the program and the file dialog are saved into a folder, one picture each; --lang shows them
// in German or English. Run it where the list files are (data/), under a display (xvfb-run does).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "app/Application.h"
#include "app/Language.h"
#include "app/MidiSystem.h"
#include "editor/TfrmMain.h"
#include "settings/TfrmMidi.h"
#include "widgets/Palette.h"

namespace {

void Settle(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
}

void LetPaint() { Settle([] { return false; }, 300); }

bool Save(QWidget& window, const QString& file) {
  LetPaint();
  const bool saved = window.grab().save(file);
  if (!saved) std::fprintf(stderr, "dazur-screenshot: cannot write %s\n", qPrintable(file));
  return saved;
}

// Every window besides the main one, shown as the user opens it, saved under its own name.
bool SaveAll(dazur::Application& application, dazur::TfrmMain& main, const QString& folder) {
  using dazur::Window;
  const std::pair<Window, const char*> windows[] = {
      {Window::System, "system"}, {Window::Effect, "effects"},      {Window::PercSet, "percset"},
      {Window::Info, "info"},     {Window::Mixer, "mixer"},         {Window::RndSound, "random-sound"},
      {Window::Pad, "free-pad"},  {Window::History, "history"},       {Window::Help, "help"},
      {Window::Monitor, "monitor"}, {Window::Library, "library"},
  };
  bool saved = Save(main, folder + "/main-window.png");
  for (const auto& [kind, name] : windows) {
    dazur::widgets::TBorderlessWindow* window = application.WindowOf(kind);
    window->CentreOn(&main);
    window->show();  // also a modal one: the picture needs no answer
    window->activateWindow();
    // The device's values rather than the start's zeros, where the window can fetch them.
    for (const char* get : {"btnGet", "btGet"}) {
      if (auto* button = window->findChild<QPushButton*>(get)) button->click();
    }
    if (kind == Window::Monitor) main.btGetSoundClick();  // traffic to watch: a request and its dump
    Settle([] { return false; }, 500);
    saved = Save(*window, folder + "/" + name + "-window.png") && saved;
    window->hide();
  }
  {
    // As the toolbar opens it: the ports closed while the devices are listed, open again after.
    main.ClosePorts();
    dazur::TfrmMidi setup(main);
    setup.CentreOn(&main);
    setup.show();
    saved = Save(setup, folder + "/midi-setup-window.png") && saved;
    setup.hide();
    main.OpenPorts();
  }
  // The save dialog as the main window prepares it; answered with a cancel.
  main.FileDialogs().RunDialog = [&](QFileDialog& dialog) {
    dialog.resize(600, 400);
    dialog.setDirectory(QDir::tempPath());  // not the build folder the tool runs from
    dialog.show();
    saved = Save(dialog, folder + "/save-dialog.png") && saved;
    return QString();
  };
  main.btSaveClick();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::optional<dazur::Language> language;
  bool all = false;
  QString target;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
      language = dazur::LanguageNamed(argv[++i]);
    } else if (std::strcmp(argv[i], "--all") == 0) {
      all = true;
    } else {
      target = QString::fromLocal8Bit(argv[i]);
    }
  }
  if (target.isEmpty()) {
    std::fprintf(stderr, "usage: dazur-screenshot [--lang de|en] FILE.png | [--lang de|en] --all FOLDER\n");
    return 2;
  }
  dazur::InstallTranslators(language.value_or(dazur::Language::German));
  dazur::widgets::UseFlatLook();
  QTemporaryDir dir;
  dazur::SettingsFile settings(std::filesystem::path(dir.path().toStdString()) / "dazur.ini");
  settings.WriteSetting("MidiIn", "dazur Simulator");
  settings.WriteSetting("MidiOut", "dazur Simulator");
  // The pictures show none of the user's own sounds, and taking them adds nothing to the library.
  settings.WriteSetting("AutoLibrary", "0");
  qputenv("DAZUR_LIBRARY", QFile::encodeName(dir.filePath("library.sqlite")));
  dazur::MidiSystem midi = dazur::MakeMidiSystem();
  dazur::TDeviceState state;
  dazur::Application application(state, midi.devices, midi.devices, settings);
  dazur::TfrmMain& main = application.Main();
  main.FormCreate();
  main.show();
  Settle([&] { return state.RomVersion != "?.???"; });
  main.SelectPart(dazur::kBass);
  main.btGetSoundClick();
  Settle([&] { return state.PartRecord(dazur::kBass)[1] == 1; });
  if (all) {
    QDir().mkpath(target);
    return SaveAll(application, main, target) ? 0 : 1;
  }
  return Save(main, target) ? 0 : 1;
}
