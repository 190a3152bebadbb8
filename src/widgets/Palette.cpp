#include "widgets/Palette.h"

namespace dazur::widgets {

QString FlatStyleSheet() {
  return QStringLiteral(
      "QWidget { font-family: 'MS Sans Serif', 'Microsoft Sans Serif', sans-serif; font-size: 11px; }"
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
      "QRadioButton, QCheckBox, QLabel { background: transparent; }");
}

}  // namespace dazur::widgets
