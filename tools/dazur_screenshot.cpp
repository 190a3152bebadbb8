// dazur-screenshot: starts the main window against the built-in simulated device, fetches the
// Bass sound and saves a picture of the window, for the documentation. Run it where the list
// files are (data/), under a display (xvfb-run does).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "app/Application.h"
#include "app/MidiSystem.h"
#include "editor/TfrmMain.h"
#include "widgets/Palette.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  dazur::widgets::UseFlatLook();
  if (argc != 2) {
    std::fprintf(stderr, "usage: dazur-screenshot FILE.png\n");
    return 2;
  }
  QTemporaryDir dir;
  dazur::SettingsFile settings(std::filesystem::path(dir.path().toStdString()) / "dazur.ini");
  settings.WriteSetting("MidiIn", "dazur Simulator");
  settings.WriteSetting("MidiOut", "dazur Simulator");
  dazur::MidiSystem midi = dazur::MakeMidiSystem();
  dazur::TDeviceState state;
  dazur::Application application(state, midi.devices, midi.devices, settings);
  dazur::TfrmMain& main = application.Main();
  main.FormCreate();
  main.show();
  auto settle = [&](auto done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 3000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
  };
  settle([&] { return state.RomVersion != "?.???"; });
  main.SelectPart(dazur::kBass);
  main.btGetSoundClick();
  settle([&] { return state.PartRecord(dazur::kBass)[1] == 1; });
  settle([] { return false; });  // let the window paint
  return main.grab().save(argv[1]) ? 0 : 1;
}
