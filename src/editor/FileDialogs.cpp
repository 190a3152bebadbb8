#include "editor/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "app/SettingsFile.h"

namespace dazur {
namespace {

QString RunModally(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool AskYesNo(const QString& question, const QString& title) {
  QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("dazur::FileDialogs", "Ja"));
  box.button(QMessageBox::No)->setText(QCoreApplication::translate("dazur::FileDialogs", "Nein"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// The settings key that keeps where a kind of file was last opened or saved.
std::string FolderKey(FileFolder folder) {
  const char* const keys[] = {"SoundFolder", "PercSetFolder", "BackupFolder", "LibraryFolder"};
  return keys[static_cast<int>(folder)];
}

}  // namespace

QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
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
  const std::string key = FolderKey(folder);
  QString start = QCoreApplication::applicationDirPath();
  if (settings_) {
    const QString last = QString::fromStdString(settings_->ReadSetting(key));
    if (QFileInfo(last).isDir()) start = last;  // a folder gone since falls back
  }
  const QString chosen = AskIn(title, save, kind, defaultName, start);
  if (!chosen.isEmpty() && settings_) {
    // A convenience only: a settings file that cannot be written must not cost the file.
    try {
      settings_->WriteSetting(key, QFileInfo(chosen).absolutePath().toStdString());
    } catch (const std::exception&) {
    }
  }
  return chosen;
}

QString FileDialogs::AskIn(const QString& title, bool save, FileKind kind, const QString& defaultName,
                           const QString& start) {
  QFileDialog dialog(owner_, title, start);
  // Qt's own dialog: its labels can be given in the program's language and it behaves alike everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters = kind == FileKind::Syx ? QStringList{} : NameFilters(tr(kDzrFilter));
  if (kind != FileKind::Dzr) filters.insert(kind == FileKind::Syx ? 0 : 1, NameFilters(tr(kSyxFilter)).front());
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(kind == FileKind::Syx ? kSyxExtension : kDzrExtension);
  // The suffix a name without one gets follows the filter chosen.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    if (filter.contains("*.syx")) dialog.setDefaultSuffix(kSyxExtension);
    if (filter.contains("*.dzr")) dialog.setDefaultSuffix(kDzrExtension);
  });
  if (!defaultName.isEmpty()) dialog.selectFile(defaultName);
  // The question is asked below, in the program's language.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setLabelText(QFileDialog::LookIn, tr("Suchen in:"));
  dialog.setLabelText(QFileDialog::FileName, tr("Dateiname:"));
  dialog.setLabelText(QFileDialog::FileType, tr("Dateityp:"));
  dialog.setLabelText(QFileDialog::Accept, save ? tr("Speichern") : tr("Öffnen"));
  dialog.setLabelText(QFileDialog::Reject, tr("Abbrechen"));
  const QString chosen = RunDialog ? RunDialog(dialog) : RunModally(dialog);
  if (chosen.isEmpty() || !save || !QFileInfo::exists(chosen)) return chosen;
  const QString question =
      tr("%1 ist bereits vorhanden.\nMöchten Sie sie ersetzen?").arg(QFileInfo(chosen).fileName());
  const bool replace = ConfirmReplace ? ConfirmReplace(question, title) : AskYesNo(question, title);
  return replace ? chosen : QString();
}

QString FileDialogs::StartFolder(FileFolder folder) const {
  QString start = QCoreApplication::applicationDirPath();
  if (settings_) {
    const QString last = QString::fromStdString(settings_->ReadSetting(FolderKey(folder)));
    if (QFileInfo(last).isDir()) start = last;  // a folder gone since falls back
  }
  return start;
}

void FileDialogs::RememberFolder(FileFolder folder, const QString& chosen) const {
  if (!settings_ || chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  // A convenience only: a settings file that cannot be written must not cost the choice.
  try {
    settings_->WriteSetting(FolderKey(folder),
                            (info.isDir() ? info.absoluteFilePath() : info.absolutePath()).toStdString());
  } catch (const std::exception&) {
  }
}

QStringList FileDialogs::AskOpenFiles(const QString& title, FileKind kind, FileFolder folder) {
  QFileDialog dialog(owner_, title, StartFolder(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QStringList filters = kind == FileKind::Syx ? QStringList{} : NameFilters(kDzrFilter);
  if (kind != FileKind::Dzr) filters.insert(kind == FileKind::Syx ? 0 : 1, NameFilters(kSyxFilter).front());
  if (kind == FileKind::DzrOrSyx) {
    filters.prepend(QCoreApplication::translate("FileDialogs", "dazur und SysEx Dateien") + " (*.dzr *.syx)");
  }
  dialog.setNameFilters(filters);
  dialog.setLabelText(QFileDialog::LookIn, "Suchen in:");
  dialog.setLabelText(QFileDialog::FileName, "Dateiname:");
  dialog.setLabelText(QFileDialog::FileType, "Dateityp:");
  dialog.setLabelText(QFileDialog::Accept, "Öffnen");
  dialog.setLabelText(QFileDialog::Reject, "Abbrechen");
  QStringList chosen;
  if (RunDialog) {
    const QString answer = RunDialog(dialog);
    if (!answer.isEmpty()) chosen << answer;
  } else if (dialog.exec() == QDialog::Accepted) {
    chosen = dialog.selectedFiles();
  }
  if (!chosen.isEmpty()) RememberFolder(folder, chosen.front());
  return chosen;
}

QString FileDialogs::AskFolder(const QString& title, FileFolder folder) {
  QFileDialog dialog(owner_, title, StartFolder(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setLabelText(QFileDialog::LookIn, "Suchen in:");
  dialog.setLabelText(QFileDialog::FileName, QCoreApplication::translate("FileDialogs", "Ordner:"));
  dialog.setLabelText(QFileDialog::FileType, "Dateityp:");
  dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("FileDialogs", "Auswählen"));
  dialog.setLabelText(QFileDialog::Reject, "Abbrechen");
  const QString chosen = RunDialog ? RunDialog(dialog) : RunModally(dialog);
  RememberFolder(folder, chosen);
  return chosen;
}

}  // namespace dazur
