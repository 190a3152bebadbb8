#pragma once
// The main window's one open and one save dialog for sound and percussion set files, lent to the
// percussion set window: extension "dzr", the files' filter, the folder last used to start in,
// labels in the program's language, and a question before a save replaces a file.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

namespace dazur {
class SettingsFile;

inline const char* const kDzrExtension = "dzr";
// Translated where a dialog shows them; a translation keeps the patterns.
inline const char* const kDzrFilter =
    QT_TRANSLATE_NOOP("dazur::FileDialogs", "dazur Dateien *.dzr| *.dzr|Alle Dateien *.*|*.*");
inline const char* const kSyxExtension = "syx";
inline const char* const kSyxFilter = QT_TRANSLATE_NOOP("dazur::FileDialogs", "SysEx| *.syx");

// What a dialog offers: the program's own files, the same or a standard .syx, or .syx only.
enum class FileKind { Dzr, DzrOrSyx, Syx };
// The kinds of file whose last folder the dialogs remember, each on its own.
enum class FileFolder { Sounds, PercSets, Backups, Library, Monitor };
// Where a dialog for a kind of file opens: where that kind was last chosen (kept in settings, if
// given), else the user's home; never the program's own folder.
QString StartFolder(const SettingsFile* settings, FileFolder folder);
// Keeps the folder of a chosen file, or a chosen folder, for the next dialog of its kind.
void RememberFolder(const SettingsFile* settings, FileFolder folder, const QString& chosen);
// Whether a chosen file is to be read or written as .syx.
bool IsSyxFile(const QString& fileName);

// A filter written as description|pattern pairs, as Qt's name filters "description (pattern)";
// "*.*" becomes "*", so that it matches names without a dot as well.
QStringList NameFilters(const QString& filter);

class FileDialogs {
  Q_DECLARE_TR_FUNCTIONS(dazur::FileDialogs)

 public:
  explicit FileDialogs(QWidget* owner) : owner_(owner) {}

  // The chosen file, or an empty text when the user cancelled.
  QString AskOpen(const QString& title, FileKind kind = FileKind::Dzr, FileFolder folder = FileFolder::Sounds);
  // defaultName: the name the dialog proposes, empty for none.
  QString AskSave(const QString& title, FileKind kind = FileKind::Dzr, const QString& defaultName = {},
                  FileFolder folder = FileFolder::Sounds);

  // Existing files to read, several at once; empty when the user cancelled.
  QStringList AskOpenFiles(const QString& title, FileKind kind, FileFolder folder);
  // An existing folder; empty when the user cancelled.
  QString AskFolder(const QString& title, FileFolder folder);

  // Where each kind of file was last opened or saved is kept here ("SoundFolder", ...); a dialog
  // opens there, or in the user's home the first time.
  void RememberFoldersIn(const SettingsFile* settings) { settings_ = settings; }

  // Runs the prepared dialog and returns the chosen file ("" for cancel). Tests answer here in
  // place of the user and look at how the dialog was prepared.
  std::function<QString(QFileDialog&)> RunDialog;
  // Whether a save may replace the named existing file.
  std::function<bool(const QString& question, const QString& title)> ConfirmReplace;

 private:
  QString Ask(const QString& title, bool save, FileKind kind, const QString& defaultName, FileFolder folder);
  QString AskIn(const QString& title, bool save, FileKind kind, const QString& defaultName, const QString& start);
  // The labels of Qt's own dialog in the program's language.
  void Prepare(QFileDialog& dialog, const QString& accept, const QString& fileName) const;
  QWidget* owner_;
  const SettingsFile* settings_ = nullptr;
};

}  // namespace dazur
