#pragma once
// The program's colours and font.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace dazur::widgets {

inline const QColor kWindowColour(160, 150, 131);
inline const QColor kPanelColour(217, 214, 197);
inline const QColor kPressedColour(239, 233, 224);
inline const QColor kThumbColour(162, 154, 130);
inline const QColor kEdgeColour(120, 112, 92);
inline const QColor kDisabledTextColour(140, 136, 125);
inline const QColor kTitleColour(10, 36, 106);  // the title bar, and a marked entry

// The program's font.
QFont FlatFont();
// Makes the program's font and its flat style (FlatStyle) the application's; called once, before
// the first window.
void UseFlatLook();
// Sets the widget's own font in bold; it passes on to the widget's children.
void Bold(QWidget* widget);

}  // namespace dazur::widgets
