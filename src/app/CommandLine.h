#pragma once
// The program's command line: --help, --version, --lang and at most one file, a sound or perc set
// file as a desktop's file manager passes it. Anything else is refused before any window exists,
// so that a typing error is said instead of ignored. Qt's own options (-platform, -style, ...)
// are left to Qt.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Language.h"

namespace dazur {

class Application;

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::optional<Language> language;
  std::optional<std::filesystem::path> file;
  std::string refusal;  // why, for Refuse (English, as the usage is)
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Opens a file named on the command line as the program's own open buttons do: a sound goes to
// its part, which is then shown ("Sound öffnen..."), a perc set to the set the perc set window
// shows (its "Laden"); either is one history entry and is kept in the library like any file
// loaded. A file that holds neither raises, with the text the user reads.
void OpenNamedFile(Application& application, const std::filesystem::path& file);

}  // namespace dazur
