/*
 * Builds Qt's own file dialogs with translated labels and filters, starting each in the folder
 * last used for its kind of file and remembering the folder chosen. AskOpen and AskSave go through
 * Ask, which wraps AskIn with StartFolder and RememberFolder; AskOpenFiles and AskFolder do the
 * same inline. A save that would replace an existing file asks first, through ConfirmReplace or a
 * Yes/No box, and RunDialog can take the place of exec so that the prepared dialog is answered
 * without a user.
 */
#include "editor/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/SettingsFile.h"

namespace dazur {
namespace {

QString RunModally(QFileDialog& dialog) {
  // A cancel, or an accept with no selection, gives an empty text.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool AskYesNo(const QString& question, const QString& title) {
  QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("dazur::FileDialogs", "Ja"));
  box.button(QMessageBox::No)->setText(QCoreApplication::translate("dazur::FileDialogs", "Nein"));
  // No is the default, so pressing Enter keeps the existing file.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// The settings key that keeps where a kind of file was last opened or saved.
std::string FolderKey(FileFolder folder) {
  const char* const keys[] = {"SoundFolder", "PercSetFolder", "BackupFolder", "LibraryFolder", "MonitorFolder"};
  // The array is indexed by the enum's value, so the keys must stay in FileFolder's order.
  return keys[static_cast<int>(folder)];
}

}  // namespace

QString StartFolder(const SettingsFile* settings, FileFolder folder) {
  if (settings) {
    // With no setting stored, the empty text is no folder, so the home folder is used.
    const QString last = QString::fromStdString(settings->ReadSetting(FolderKey(folder)));
    if (QFileInfo(last).isDir()) return last;  // a folder gone since falls back
  }
  return QDir::homePath();
}

void RememberFolder(const SettingsFile* settings, FileFolder folder, const QString& chosen) {
  if (!settings || chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  // A convenience only: a settings file that cannot be written must not cost the file.
  try {
    // A chosen file gives its folder, a chosen folder gives itself.
    settings->WriteSetting(FolderKey(folder),
                           (info.isDir() ? info.absoluteFilePath() : info.absolutePath()).toStdString());
  } catch (const std::exception&) {
  }
}

QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  // Parts are taken in pairs, and a trailing description with no pattern is dropped; the Dzr
  // filter gives "dazur Dateien *.dzr (*.dzr)" and "Alle Dateien *.* (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // The pattern is trimmed, so " *.dzr" becomes "*.dzr"; the description is kept as written.
    QString pattern = parts[i + 1].trimmed();
    if (pattern == "*.*") pattern = "*";
    filters << parts[i] + " (" + pattern + ")";
  }
  return filters;
}

bool IsSyxFile(const QString& fileName) { return fileName.endsWith(".syx", Qt::CaseInsensitive); }

QString FileDialogs::AskOpen(const QString& title, FileKind kind, FileFolder folder) {
  return Ask(title, false, kind, {}, folder);
}
QString FileDialogs::AskSave(const QString& title, FileKind kind, const QString& defaultName, FileFolder folder) {
  return Ask(title, true, kind, defaultName, folder);
}

QString FileDialogs::Ask(const QString& title, bool save, FileKind kind, const QString& defaultName,
                         FileFolder folder) {
  // settings_ stays null until RememberFoldersIn is called, and until then the dialog starts in
  // the home folder.
  const QString chosen = AskIn(title, save, kind, defaultName, StartFolder(settings_, folder));
  // An empty choice, from a cancel or a refused replace, leaves the remembered folder as it was.
  RememberFolder(settings_, folder, chosen);
  return chosen;
}

void FileDialogs::Prepare(QFileDialog& dialog, const QString& accept, const QString& fileName) const {
  // Last, once the modes are set: setting them puts Qt's own button texts back.
  dialog.setLabelText(QFileDialog::LookIn, tr("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, fileName);
  dialog.setLabelText(QFileDialog::FileType, tr("Dateityp:"));
  dialog.setLabelText(QFileDialog::Accept, accept);
  dialog.setLabelText(QFileDialog::Reject, tr("Abbrechen"));
}

QString FileDialogs::AskIn(const QString& title, bool save, FileKind kind, const QString& defaultName,
                           const QString& start) {
  QFileDialog dialog(owner_, title, start);
  // Qt's own dialog: its labels can be given in the program's language and it behaves alike everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters = kind == FileKind::Syx ? QStringList{} : NameFilters(tr(kDzrFilter));
  // Dzr gives the dzr and all-files filters, DzrOrSyx puts SysEx between them, and Syx offers
  // SysEx only.
  if (kind != FileKind::Dzr) filters.insert(kind == FileKind::Syx ? 0 : 1, NameFilters(tr(kSyxFilter)).front());
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(kind == FileKind::Syx ? kSyxExtension : kDzrExtension);
  // The suffix a name without one gets follows the filter chosen.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    // A filter that names neither, such as all files, keeps the suffix in use.
    if (filter.contains("*.syx")) dialog.setDefaultSuffix(kSyxExtension);
    if (filter.contains("*.dzr")) dialog.setDefaultSuffix(kDzrExtension);
  });
  if (!defaultName.isEmpty()) dialog.selectFile(defaultName);
  // The question is asked below, in the program's language.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  Prepare(dialog, save ? tr("Speichern") : tr("Öffnen"), tr("Dateiname:"));
  const QString chosen = RunDialog ? RunDialog(dialog) : RunModally(dialog);
  // An open, a cancel and a new name need no question.
  if (chosen.isEmpty() || !save || !QFileInfo::exists(chosen)) return chosen;
  const QString question =
      tr("%1 ist bereits vorhanden.\nMöchten Sie sie ersetzen?").arg(QFileInfo(chosen).fileName());
  const bool replace = ConfirmReplace ? ConfirmReplace(question, title) : AskYesNo(question, title);
  // A refused replace counts as a cancel.
  return replace ? chosen : QString();
}

QStringList FileDialogs::AskOpenFiles(const QString& title, FileKind kind, FileFolder folder) {
  QFileDialog dialog(owner_, title, StartFolder(settings_, folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QStringList filters = kind == FileKind::Syx ? QStringList{} : NameFilters(tr(kDzrFilter));
  if (kind != FileKind::Dzr) filters.insert(kind == FileKind::Syx ? 0 : 1, NameFilters(tr(kSyxFilter)).front());
  // With DzrOrSyx the combined filter comes first, ahead of dzr, SysEx and all files.
  if (kind == FileKind::DzrOrSyx) filters.prepend(tr("dazur und SysEx Dateien") + " (*.dzr *.syx)");
  dialog.setNameFilters(filters);
  Prepare(dialog, tr("Öffnen"), tr("Dateiname:"));
  QStringList chosen;
  // RunDialog answers with one file, so a test gets at most one.
  if (RunDialog) {
    const QString answer = RunDialog(dialog);
    if (!answer.isEmpty()) chosen << answer;
  } else if (dialog.exec() == QDialog::Accepted) {
    chosen = dialog.selectedFiles();
  }
  // Only the first file's folder is remembered.
  if (!chosen.isEmpty()) RememberFolder(settings_, folder, chosen.front());
  return chosen;
}

QString FileDialogs::AskFolder(const QString& title, FileFolder folder) {
  QFileDialog dialog(owner_, title, StartFolder(settings_, folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  Prepare(dialog, tr("Auswählen"), tr("Ordner:"));
  const QString chosen = RunDialog ? RunDialog(dialog) : RunModally(dialog);
  // A chosen folder is remembered as itself.
  RememberFolder(settings_, folder, chosen);
  return chosen;
}

}  // namespace dazur
