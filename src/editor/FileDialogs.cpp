#include "editor/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace dazur {
namespace {

QString RunModally(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

bool AskYesNo(const QString& question, const QString& title) {
  QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.button(QMessageBox::Yes)->setText("Ja");
  box.button(QMessageBox::No)->setText("Nein");
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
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

QString FileDialogs::AskOpen(const QString& title) { return Ask(title, false); }
QString FileDialogs::AskSave(const QString& title) { return Ask(title, true); }

QString FileDialogs::Ask(const QString& title, bool save) {
  QFileDialog dialog(owner_, title, QCoreApplication::applicationDirPath());
  // Qt's own dialog: its labels can be given in German and it behaves alike everywhere.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(kDzrExtension);
  dialog.setNameFilters(NameFilters(kDzrFilter));
  // The question is asked below, in German.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setLabelText(QFileDialog::LookIn, "Suchen in:");
  dialog.setLabelText(QFileDialog::FileName, "Dateiname:");
  dialog.setLabelText(QFileDialog::FileType, "Dateityp:");
  dialog.setLabelText(QFileDialog::Accept, save ? "Speichern" : "Öffnen");
  dialog.setLabelText(QFileDialog::Reject, "Abbrechen");
  const QString chosen = RunDialog ? RunDialog(dialog) : RunModally(dialog);
  if (chosen.isEmpty() || !save || !QFileInfo::exists(chosen)) return chosen;
  const QString question = QFileInfo(chosen).fileName() + " ist bereits vorhanden.\nMöchten Sie sie ersetzen?";
  const bool replace = ConfirmReplace ? ConfirmReplace(question, title) : AskYesNo(question, title);
  return replace ? chosen : QString();
}

}  // namespace dazur
