// dazur: start-up and shutdown. One instance, the main window with its device link, the loop.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AfterFirstPaint.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DeviceState.h"
#include "app/ErrorGuard.h"
#include "app/FontWarmUp.h"
#include "app/Language.h"
#include "app/MidiSystem.h"
#include "app/SettingsFile.h"
#include "app/SingleInstance.h"
#include "app/Tr.h"
#include "app/Version.h"
#include "editor/TfrmMain.h"
#include "editor/WaveLists.h"
#include "widgets/Palette.h"

namespace {

constexpr const char* kHelp =
    "usage: dazur [--help] [--version] [--lang de|en] [FILE]\n"
    "\n"
    "Sound editor for the groovebox. MIDI ports are chosen in the program (Midi Setup) and kept in\n"
    "~/.config/dazur/dazur.ini, or in a dazur.ini found beside a program that is not installed.\n"
    "The list files (WaveKick, WaveBass, ..., WavePerc, Controller) are looked for in the working\n"
    "folder, then in ~/.local/share/dazur, then in ../share/dazur beside the program's folder\n"
    "(/usr/share/dazur for an installed dazur).\n"
    "DAZUR_MIDI_API=alsa|jack chooses the MIDI system.\n"
    "\n"
    "  FILE          a sound or perc set file (.dzr, or .syx), opened after the start as \"Sound\n"
    "                öffnen...\" or the perc set window's \"Laden\" opens it.\n"
    "  --lang de|en  the windows in German or English; without it, Language=de|en in dazur.ini\n"
    "                ([Settings]) decides, else the desktop's language: German for German\n"
    "                locales and the C locale, English for any other.\n"
    "DAZUR_LIBRARY=FILE keeps the library elsewhere than ~/.local/share/dazur/library.sqlite.\n"
    "Exit status 2: an option or argument that is not one of these.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is touched, so they work without a display too; a wrong
  // option or argument is refused there as well.
  const dazur::CommandLine line = dazur::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case dazur::CommandLine::Action::Help:
      std::printf("%s", kHelp);
      return 0;
    case dazur::CommandLine::Action::Version:
      std::printf("dazur %s\n", dazur::kVersion);
      return 0;
    case dazur::CommandLine::Action::Refuse:
      // The usage line, and where the rest is.
      std::fprintf(stderr, "dazur: %s\n%.*s\ndazur --help tells more.\n", line.refusal.c_str(),
                   static_cast<int>(std::string_view(kHelp).find('\n')), kHelp);
      return 2;
    case dazur::CommandLine::Action::Run:
      break;
  }
  const std::optional<dazur::Language> language = line.language;

  // Reads the font configuration meanwhile the window system connection is made.
  dazur::FontWarmUp fonts;
  QApplication app(argc, argv);
  QApplication::setApplicationName("dazur");
  QApplication::setApplicationVersion(dazur::kVersion);
  const std::filesystem::path settings = dazur::SettingsFile::Locate(
      QApplication::applicationDirPath().toStdString(),
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());
  // Before any window, the message box below included.
  dazur::InstallTranslators(dazur::ChooseLanguage(
      language, dazur::SettingsFile(settings).ReadSetting("Language"), dazur::DesktopLanguage()));
  dazur::widgets::UseFlatLook();

  dazur::SingleInstance instance(dazur::SingleInstance::DefaultLockPath());
  if (!instance.Acquire()) {
    const QString text = QString::fromStdString(dazur::Tr("dazur", dazur::kSecondInstanceText));
    QMessageBox box(QMessageBox::NoIcon, "dazur", text, QMessageBox::Ok);
    box.exec();
    return 0;
  }

  // The working folder's list files first, then the user's own, then the installed ones.
  dazur::SetListFolders({"", QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString(),
                         (QApplication::applicationDirPath() + "/../share/dazur").toStdString()});
  dazur::MidiSystem midi = dazur::MakeMidiSystem();
  dazur::TDeviceState state;
  // No ports chosen yet (no settings file, or a new copy's empty one): the first start of all.
  const bool firstStart = !dazur::SettingsFile(settings).HoldsPorts();
  int result = 0;
  {
    dazur::Application application(state, midi.devices, midi.devices, dazur::SettingsFile(settings),
                                   dazur::Application::OtherWindows::AfterFirstPaint);
    dazur::TfrmMain& main = application.Main();
    application.StartAfterFirstPaint();
    if (firstStart) application.FindDeviceOnFirstStart();
    if (line.file) {
      // Once the other windows are there and the ports open: queued behind their steps.
      dazur::RunAfterFirstPaint(main, [&application, &main, file = *line.file] {
        QTimer::singleShot(0, &main, [&application, file] {
          dazur::RunGuarded([&] { dazur::OpenNamedFile(application, file); });
        });
      });
    }
    // However the main window closes, the loop ends with it.
    QObject::connect(&main, &QDialog::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main.move(main.screen()->availableGeometry().center() - QPoint(main.width() / 2, main.height() / 2));
    main.show();
    result = QApplication::exec();
  }  // the windows go first: the ports close before the MIDI system they use
  return result;
}
