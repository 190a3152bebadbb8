#pragma once
// LibraryKeeper: the program's one library, and what goes into it on its own. It opens the
// database on first use, never at start. The windows hand it what the user made, loaded, saved
// or fetched; while [Settings] AutoLibrary=1 (the default) that is kept, named after its file,
// "Zufall <date>" or "<Part> vom Gerät <date>". What the user asked for ("In Bibliothek") is kept
// whatever the setting says. Each addition is said in a line for the status bar; a library that
// cannot be opened is reported once, and additions made on their own are dropped for the run.
#include <QDateTime>
#include <QString>
#include <filesystem>
#include <functional>

#include "app/DeviceState.h"
#include "app/SettingsFile.h"
#include "library/Library.h"

namespace dazur::library {

// The additions the program makes, named as the user reads them.
// A sound, set or backup saved to or loaded from a file: named after the file; a backup that lacks
// something tagged IncompleteTag().
Addition FromFile(Item item, const std::filesystem::path& file);
// DO: "Zufall <date>", from "Zufall".
Addition FromRandom(int part, const SoundPartRecord& record, const QDateTime& when);
// A dump after GET TEMP: "<Part> vom Gerät <date>", from "Gerät".
Addition FromDevice(int part, const SoundPartRecord& record, const QDateTime& when);
// "In Bibliothek": "<Part> <date>" or "Perc.Set <n> <date>", from "Editor".
Addition FromEditor(Item item, const QDateTime& when, const std::string& label);

class LibraryKeeper {
 public:
  LibraryKeeper(std::filesystem::path file, SettingsFile settings);

  Library& Store() { return library_; }
  // [Settings] AutoLibrary: on unless it says 0.
  bool AutoLibrary() const;

  // Keeps an addition. One the user asked for raises LibraryError when it cannot be kept; one
  // that came on its own never raises: a failure is reported once (ReportError) and the library
  // is left alone for the rest of the run.
  void Keep(const Addition& addition);

  // A line for the status bar: "In Bibliothek: „Kick hart“", "Schon in der Bibliothek: ...".
  std::function<void(const QString& text)> Say;
  // An error box for a failure nobody asked about.
  std::function<void(const QString& text)> ReportError;
  // Entries were added: a library window reads again.
  std::function<void()> Changed;

  // The text said after an addition.
  static QString Told(const AddResult& result);

 private:
  Library library_;
  SettingsFile settings_;
  bool failed_ = false;
};

}  // namespace dazur::library
