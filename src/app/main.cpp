// dazur: start-up and shutdown. One instance, the main window with its device link, the loop.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>
#include <optional>
#include <string>

#include "app/Application.h"
#include "app/DeviceState.h"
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
    "usage: dazur [--help] [--version] [--lang de|en]\n"
    "\n"
    "Sound editor for the groovebox. MIDI ports are chosen in the program (Midi Setup) and kept in\n"
    "dazur.ini beside the program, or in the user's configuration folder when that is not writable.\n"
    "The wave name lists (WaveKick, WaveBass, ...) are read from the working directory.\n"
    "DAZUR_MIDI_API=alsa|jack chooses the MIDI system.\n"
    "\n"
    "  --lang de|en  the windows in German or English; without it, Language=de|en in dazur.ini\n"
    "                ([Settings]) decides, else the desktop's language: German for German\n"
    "                locales and the C locale, English for any other.\n"
    "DAZUR_LIBRARY=FILE keeps the library elsewhere than ~/.local/share/dazur/library.sqlite.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is touched, so they work without a display too; a wrong
  // --lang is refused there as well. Nothing else on the command line changes anything.
  std::optional<dazur::Language> language;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", kHelp);
      return 0;
    }
    if (arg == "--version" || arg == "-v") {
      std::printf("dazur %s\n", dazur::kVersion);
      return 0;
    }
    if (arg == "--lang" || arg.starts_with("--lang=")) {
      const std::string name = arg == "--lang" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(7);
      language = dazur::LanguageNamed(name);
      if (!language) {
        std::fprintf(stderr, "dazur: --lang takes de or en\n");
        return 2;
      }
    }
  }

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
  // No settings file yet: the first start of all.
  std::error_code noFile;
  const bool firstStart = !std::filesystem::exists(settings, noFile) && !noFile;
  int result = 0;
  {
    dazur::Application application(state, midi.devices, midi.devices, dazur::SettingsFile(settings),
                                   dazur::Application::OtherWindows::AfterFirstPaint);
    dazur::TfrmMain& main = application.Main();
    application.StartAfterFirstPaint();
    if (firstStart) application.FindDeviceOnFirstStart();
    // However the main window closes, the loop ends with it.
    QObject::connect(&main, &QDialog::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main.move(main.screen()->availableGeometry().center() - QPoint(main.width() / 2, main.height() / 2));
    main.show();
    result = QApplication::exec();
  }  // the windows go first: the ports close before the MIDI system they use
  return result;
}
