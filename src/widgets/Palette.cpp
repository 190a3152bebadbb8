#include "widgets/Palette.h"

#include <QApplication>
#include <QWidget>

namespace dazur::widgets {

QFont FlatFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("sans-serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

void UseFlatFont() { QApplication::setFont(FlatFont()); }

void Bold(QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

QString FlatStyleSheet() {
  // No font rules here: a rule matching every widget gives each its own font and a relayout
  // when it is polished; the application's font (UseFlatFont) is every control's already.
  return QStringLiteral(
      "QFrame#panMain { background: silver; border: 1px solid black; }"
      "QFrame[flatPanel=\"true\"] { background: rgb(217,214,197); border: 1px solid rgb(120,112,92); }"
      "QPushButton, QToolButton { background: rgb(217,214,197); border: 1px solid rgb(120,112,92); padding: 0px; }"
      "QPushButton:checked, QToolButton:checked, QPushButton:pressed, QToolButton:pressed"
      "  { background: rgb(239,233,224); border: 1px solid black; }"
      "QPushButton:disabled, QToolButton:disabled, QLabel:disabled, QRadioButton:disabled { color: rgb(140,136,125); }"
      "QGroupBox { background: rgb(217,214,197); border: 1px solid rgb(120,112,92); margin-top: 0px; }"
      "QGroupBox::title { subcontrol-origin: padding; subcontrol-position: top left; left: 6px; top: -1px; }"
      // The open list marks its entry as the title bar is coloured; left alone it is white on white.
      "QComboBox { background: white; border: 1px solid rgb(120,112,92);"
      "  selection-background-color: rgb(10,36,106); selection-color: white; }"
      "QRadioButton, QCheckBox, QLabel { background: transparent; }"
      "QLabel#panWindow { background: rgb(10,36,106); color: white; }"
      // The indicators are drawn here: the base style would draw them with the transparent
      // background above, leaving an unticked button as plain text.
      "QRadioButton::indicator, QCheckBox::indicator"
      "  { width: 9px; height: 9px; border: 1px solid rgb(120,112,92); background: rgb(239,233,224); }"
      "QRadioButton::indicator { border-radius: 5px; }"
      "QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5, fx: 0.5, fy: 0.5,"
      "  radius: 0.5, stop: 0 black, stop: 0.45 black, stop: 0.55 rgb(239,233,224), stop: 1 rgb(239,233,224)); }"
      "QCheckBox::indicator { width: 5px; height: 5px; padding: 2px; background-clip: content; }"
      "QCheckBox::indicator:checked { background: black; }"
      "QRadioButton::indicator:disabled, QCheckBox::indicator:disabled"
      "  { border-color: rgb(160,155,140); background: rgb(228,225,212); }"
      "QRadioButton::indicator:checked:disabled { background: qradialgradient(cx: 0.5, cy: 0.5, fx: 0.5, fy: 0.5,"
      "  radius: 0.5, stop: 0 rgb(150,150,150), stop: 0.45 rgb(150,150,150), stop: 0.55 rgb(228,225,212),"
      "  stop: 1 rgb(228,225,212)); }"
      "QCheckBox::indicator:checked:disabled { background: rgb(150,150,150); }");
}

}  // namespace dazur::widgets
