#include "app/ErrorGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/ErrorText.h"

namespace dazur {
namespace {

ErrorShower& Shower() {
  static ErrorShower shower = [](const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("dazur"), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  };
  return shower;
}

}  // namespace

void SetErrorShower(ErrorShower shower) { Shower() = std::move(shower); }

void ShowError(const QString& text) {
  Shower()(QString::fromStdString(ErrorBoxText(text.toStdString())));
}

bool RunGuarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowError(QStringLiteral("Unbekannter Fehler"));
  }
  return false;
}

}  // namespace dazur
