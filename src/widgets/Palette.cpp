/*
 * Builds the program's 11-pixel sans-serif font and installs it, with the flat style, for the
 * whole application; Bold changes only one widget's own font.
 */
#include "widgets/Palette.h"

#include <QApplication>
#include <QWidget>

#include "widgets/FlatStyle.h"

namespace dazur::widgets {

QFont FlatFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("sans-serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

void UseFlatLook() {
  QApplication::setFont(FlatFont());
  // QApplication takes ownership of the style object.
  QApplication::setStyle(new FlatStyle);
}

void Bold(QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

}  // namespace dazur::widgets
