/*
 * Turns the arguments after the program's name into a CommandLine, and opens a file named there
 * through the Application. ParseCommandLine walks the arguments once: help or version ends the
 * walk at once, --lang and Qt's own options are consumed, "--" ends option handling, and any other
 * argument must be the single .dzr or .syx file. OpenNamedFile reads that file, puts its sound or
 * perc set into the editor and keeps it in the library.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

#include "app/Application.h"
#include "app/QtText.h"
#include "editor/TfrmMain.h"
#include "library/LibraryItem.h"
#include "library/LibraryKeeper.h"
#include "settings/TfrmPercSet.h"

namespace dazur {
namespace {

// Qt's own options, which QApplication takes off the command line; those of the first list take
// a value, as the next argument or after "=".
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "qmljsdebugger"};
// Switches stand alone: only the switch itself is skipped.
constexpr std::array<std::string_view, 4> kQtSwitches = {"reverse", "widgetcount", "nograb", "dograb"};

// "style" of "-style", "--style" and "--style=fusion"; empty for anything else.
std::string_view QtOptionName(std::string_view argument) {
  // "--style=fusion" loses "--" to give "style=fusion", then is cut at "=" to give "style";
  // without "=", find returns npos and the whole rest is kept.
  if (!argument.starts_with('-')) return {};
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  return argument.substr(0, argument.find('='));
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  // Returns a copy of line with the refusal set, so each caller ends the parse with return
  // refuse(...).
  auto refuse = [&line](std::string why) {
    line.action = CommandLine::Action::Refuse;
    line.refusal = std::move(why);
    return line;
  };
  // Cleared by "--": later arguments, even ones starting with "-", are taken as file names.
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (options && (arg == "--help" || arg == "-h")) {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (options && (arg == "--version" || arg == "-v")) {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (options && (arg == "--lang" || arg.starts_with("--lang="))) {
      // "--lang" takes the next argument and moves i past it; "--lang=en" takes what follows the 7
      // characters of "--lang=".
      const std::string name = arg == "--lang" ? (i + 1 < arguments.size() ? arguments[++i] : "") : arg.substr(7);
      line.language = LanguageNamed(name);
      if (!line.language) return refuse("--lang takes de or en");
      continue;
    }
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // A lone "-" is longer than nothing but not than 1, so it goes on to the file check.
    if (options && arg.size() > 1 && arg.starts_with('-')) {
      const std::string_view qt = QtOptionName(arg);
      if (std::ranges::find(kQtSwitches, qt) != kQtSwitches.end()) continue;
      if (std::ranges::find(kQtOptionsWithValue, qt) != kQtOptionsWithValue.end()) {
        // "-style fusion" has no "=", so i also skips "fusion", the option's value.
        if (arg.find('=') == std::string::npos) ++i;
        continue;
      }
      return refuse("unknown option '" + arg + "'");
    }
    if (line.file) return refuse("one file at most ('" + line.file->string() + "' and '" + arg + "')");
    const std::filesystem::path file(arg);
    if (!library::IsDzrName(file) && !library::IsSyxName(file)) {
      return refuse("'" + arg + "' is no sound or perc set file (.dzr or .syx)");
    }
    line.file = file;
  }
  return line;
}

void OpenNamedFile(Application& application, const std::filesystem::path& file) {
  const std::vector<library::Addition> found = library::ReadItems(file);
  const QString name = QString::fromLocal8Bit(file.string());
  // Exactly one item that is no backup is accepted; anything else raises the translated text the
  // user reads.
  if (found.size() != 1 || found.front().item.kind == library::Kind::Backup) {
    throw std::runtime_error(
        TrQ("CommandLine", "%1 ist weder ein Sound noch ein Perc.Set; eine Sicherung stellt „Gerät wiederherstellen...“ wieder her")
            .arg(name)
            .toStdString());
  }
  const library::Item& item = found.front().item;
  TfrmMain& main = application.Main();
  if (item.kind == library::Kind::Sound) {
    main.TakeSound(item.part, library::RecordOf(item), EditCause::FileLoad);
  } else {
    auto* percSet = static_cast<TfrmPercSet*>(application.WindowOf(Window::PercSet));
    // The perc set window's current set if that window exists, otherwise the set byte of the
    // percussion part's record.
    const std::uint8_t set = percSet ? percSet->CurPercSet() : main.State().PartRecord(kPercussion)[kWaveRecordByte];
    main.Edits().SetPercSet(set, library::PercSetOf(item), EditCause::FileLoad);
    // The set was changed past the windows, so every window showing it shows it again.
    application.PercSetChanged();
  }
  // Its source says where it came from, whatever folder the program was started in.
  std::error_code error;
  // The error_code form does not throw; on failure the path as given is kept as the source.
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  application.Library().Keep(library::FromFile(item, error ? file : absolute.lexically_normal()));
}

}  // namespace dazur
