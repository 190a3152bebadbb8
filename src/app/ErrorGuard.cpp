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

// The box on screen, and what was raised while it was open. Only the GUI thread shows errors.
struct OpenBox {
  bool open = false;
  long more = 0;       // errors raised while the box was open, not shown yet
  QString lastMore;    // the text of the last of them, already cut to size
};

OpenBox& Box() {
  static OpenBox box;
  return box;
}

QString MoreErrorsText(const QString& last, long more) {
  if (more <= 1) return last;
  return last + QCoreApplication::translate("dazur", " (und %1 weitere Fehler)").arg(more - 1);
}

}  // namespace

void SetErrorShower(ErrorShower shower) { Shower() = std::move(shower); }

QString ErrorBoxQText(const QString& text) {
  QString shown = QString::fromStdString(ErrorBoxText(text.toStdString()));
  if (shown.size() <= kMaxErrorTextLength) return shown;
  qsizetype cut = kMaxErrorTextLength - 1;
  if (shown.at(cut - 1).isHighSurrogate()) --cut;  // never split a character in two
  shown.truncate(cut);
  return shown + QChar(0x2026);
}

void ShowError(const QString& text) {
  OpenBox& box = Box();
  const QString shown = ErrorBoxQText(text);
  if (box.open) {
    ++box.more;
    box.lastMore = shown;
    return;
  }
  box.open = true;
  struct Closed {
    OpenBox& box;
    ~Closed() { box.open = false; }
  } closed{box};
  Shower()(shown);
  // What came in while the box was open, summed up; errors during this box are counted again.
  while (box.more > 0) {
    const QString summary = MoreErrorsText(box.lastMore, box.more);
    box.more = 0;
    box.lastMore.clear();
    Shower()(summary);
  }
}

bool RunGuarded(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    ShowError(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowError(QCoreApplication::translate("dazur", "Unbekannter Fehler"));
  }
  return false;
}

}  // namespace dazur
