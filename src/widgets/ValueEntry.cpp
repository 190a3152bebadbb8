/*
 * Lets a value label take typed input for its slider. A DoubleClickWatch filter owned by the label
 * hides it on a double click and opens a ValueEditor over it. Enter resolves the text with
 * PositionForTyped and, once the editor has finished, hands the result to the slider's Choose;
 * Escape or losing the focus only brings the label back. Each editor deletes itself later through
 * Finish.
 */
#include "widgets/ValueEntry.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <cstdlib>

#include "widgets/TSlider.h"

namespace dazur::widgets {
namespace {

// Whitespace is dropped entirely and letters are upper-cased, so "l 12" and "L12" compare equal.
QString Normalised(const QString& text) { return text.simplified().remove(' ').toUpper(); }

// A number at the end of a label text ("-12", "L 12", "R5"): the L side of a pan counts down.
std::optional<int> ShownNumber(const QString& text) {
  const QString t = Normalised(text);
  if (t == "CEN") return 0;
  bool ok = false;
  const int n = t.toInt(&ok);
  if (ok) return n;
  // A side letter needs digits after it: "L 12" gives -12, "R5" gives 5, and a lone "L" gives
  // none.
  if (t.size() > 1 && (t[0] == 'L' || t[0] == 'R')) {
    const int side = t.mid(1).toInt(&ok);
    if (ok) return t[0] == 'L' ? -side : side;
  }
  return std::nullopt;
}

// The edit field over the label; it deletes itself when done.
class ValueEditor : public QLineEdit {
 public:
  ValueEditor(QLabel* label, TSlider* slider, std::function<QString(int)> textOf)
      : QLineEdit(label->parentWidget()), label_(label), slider_(slider), textOf_(std::move(textOf)) {
    setObjectName(label->objectName() + "Edit");
    setAccessibleName(label->accessibleName());
    // The field is a little larger than the label and shares its parent; its text is selected so
    // that typing replaces it.
    setGeometry(label->geometry().adjusted(-2, -1, 2, 1));
    setAlignment(label->alignment() & Qt::AlignHorizontal_Mask);
    setFont(label->font());
    setText(label->text());
    selectAll();
    show();
    setFocus(Qt::MouseFocusReason);
  }

 protected:
  // The keys that end the typing are the field's own: the window's shortcuts on them (Escape
  // ends every note in the main window) must not run as well.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return true;
      }
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Commit();
        return;
      case Qt::Key_Escape:
        Finish();
        return;
      default:
        QLineEdit::keyPressEvent(event);
    }
  }
  // Leaving the field sends nothing: only Enter does.
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    Finish();
  }

 private:
  void Commit() {
    if (!slider_) return Finish();
    const std::optional<int> position = PositionForTyped(text(), slider_->Min(), slider_->Max(), textOf_);
    // Unmatched text beeps and keeps the field open, with its text selected for another try.
    if (!position) {
      QApplication::beep();
      selectAll();
      return;
    }
    QPointer<TSlider> slider = slider_;
    // Finish comes first, so the label is showing again when Choose runs the slider's OnChange.
    Finish();
    if (slider) slider->Choose(*position);
  }
  void Finish() {
    // hide() can take the focus away and raise focusOutEvent, which calls Finish again; done_
    // makes that second call return.
    if (done_) return;
    done_ = true;
    hide();
    if (label_) label_->show();
    deleteLater();
  }

  QPointer<QLabel> label_;
  QPointer<TSlider> slider_;
  std::function<QString(int)> textOf_;
  bool done_ = false;
};

class DoubleClickWatch : public QObject {
 public:
  DoubleClickWatch(QLabel* label, TSlider* slider, std::function<QString(int)> textOf)
      : QObject(label), label_(label), slider_(slider), textOf_(std::move(textOf)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only double clicks while the slider is enabled are consumed; every other event passes on to
    // the label.
    if (watched == label_ && event->type() == QEvent::MouseButtonDblClick && slider_->isEnabled()) {
      label_->hide();
      new ValueEditor(label_, slider_, textOf_);
      return true;
    }
    return false;
  }

 private:
  QLabel* label_;
  TSlider* slider_;
  std::function<QString(int)> textOf_;
};

}  // namespace

std::optional<int> PositionForTyped(const QString& typed, int min, int max,
                                    const std::function<QString(int position)>& textOf) {
  // An exact label text wins; only after that is the nearest shown number used, with ties going to
  // the lowest position because the comparison is strict. With labels showing p - 64 over 0..127,
  // typing 100 gives 127, whose label shows 63. Empty text, or min above max, gives none.
  const QString wanted = Normalised(typed);
  if (wanted.isEmpty()) return std::nullopt;
  for (int p = min; p <= max; ++p) {
    if (Normalised(textOf(p)) == wanted) return p;
  }
  const std::optional<int> number = ShownNumber(typed);
  if (!number) return std::nullopt;
  std::optional<int> best;
  int bestDistance = 0;
  for (int p = min; p <= max; ++p) {
    const std::optional<int> shown = ShownNumber(textOf(p));
    if (!shown) continue;
    const int distance = std::abs(*shown - *number);
    if (!best || distance < bestDistance) {
      best = p;
      bestDistance = distance;
    }
  }
  return best;
}

void AttachValueEntry(QLabel* label, TSlider* slider, std::function<QString(int position)> textOf) {
  label->setToolTip(QApplication::translate("ValueEntry", "Doppelklick: Wert eingeben"));
  // The filter is parented to the label, so it is deleted when the label is.
  label->installEventFilter(new DoubleClickWatch(label, slider, std::move(textOf)));
}

}  // namespace dazur::widgets
