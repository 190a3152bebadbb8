/*
 * Builds additions for the four ways a sound reaches the library, and Keep decides whether to add
 * one. Additions the user did not ask for are dropped while AutoLibrary is off or after a failed
 * add, and their errors are reported once through ReportError. Asked additions always go in and
 * rethrow errors. Say and Changed, when set, hear about each success.
 */
#include "library/LibraryKeeper.h"

#include "app/QtText.h"

namespace dazur::library {
namespace {

// Sortable local time with seconds, used in made-up names.
std::string Date(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(); }

}  // namespace

// Not asked, so it is kept only under AutoLibrary. It is named after the file's stem and carries
// the incomplete tag for a backup that lacks something.
Addition FromFile(Item item, const std::filesystem::path& file) {
  std::string tags = TagsOf(item);
  return {.item = std::move(item),
          .name = QString::fromLocal8Bit(file.stem().string()).toStdString(),
          .tags = std::move(tags),
          .source = QString::fromLocal8Bit(file.string()).toStdString(),
          .namedAfterFile = true};
}

// Neither asked nor named after a file, so its made-up name never becomes a tag on an existing
// entry.
Addition FromRandom(int part, const SoundPartRecord& record, const QDateTime& when) {
  return {.item = SoundItem(part, record),
          .name = TrQ("Library", "Zufall").toStdString() + " " + Date(when),
          .source = TrQ("Library", "Zufall").toStdString()};
}

Addition FromDevice(int part, const SoundPartRecord& record, const QDateTime& when) {
  return {.item = SoundItem(part, record),
          .name = TrQ("Library", "%1 vom Gerät %2")
                      .arg(QString::fromStdString(PartText(part)), QString::fromStdString(Date(when)))
                      .toStdString(),
          .source = TrQ("Library", "Gerät").toStdString()};
}

Addition FromEditor(Item item, const QDateTime& when, const std::string& label) {
  return {.item = std::move(item), .name = label + " " + Date(when), .source = TrQ("Library", "Editor").toStdString(), .asked = true};
}

LibraryKeeper::LibraryKeeper(std::filesystem::path file, SettingsFile settings)
    : library_(std::move(file)), settings_(std::move(settings)) {}

// Any value other than "0" counts as on.
bool LibraryKeeper::AutoLibrary() const { return settings_.ReadSetting("AutoLibrary") != "0"; }

// Checked in this order: a new entry, then a new name kept as a tag, then new tags, else only the
// existing name.
QString LibraryKeeper::Told(const AddResult& result) {
  const QString name = QString::fromStdString(result.name);
  if (result.outcome == AddResult::Outcome::Added) {
    return TrQ("Library", "In Bibliothek: „%1“").arg(name);
  }
  if (result.nameAdded) {
    return TrQ("Library", "Schon in der Bibliothek als „%1“; der neue Name ist jetzt ein Tag")
        .arg(name);
  }
  if (result.tagsAdded) {
    return TrQ("Library", "Schon in der Bibliothek als „%1“; neue Tags ergänzt").arg(name);
  }
  return TrQ("Library", "Schon in der Bibliothek als „%1“").arg(name);
}

void LibraryKeeper::Keep(const Addition& addition) {
  if (!addition.asked && (failed_ || !AutoLibrary())) return;
  AddResult result;
  try {
    result = library_.Add(addition);
  } catch (const std::exception& error) {
    // A failure the user asked for goes to the caller and does not set the latch.
    if (addition.asked) throw;
    // Said once: a library that cannot be opened would otherwise say so at every file loaded.
    failed_ = true;
    if (ReportError) ReportError(QString::fromUtf8(error.what()));
    return;
  }
  // Success clears the latch, so a later failure is reported again.
  failed_ = false;
  if (Say) Say(Told(result));
  if (Changed) Changed();
}

}  // namespace dazur::library
