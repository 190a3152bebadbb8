#pragma once
// The program's colours and the style sheet that gives the standard controls their flat look.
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

// The program's font. UseFlatFont makes it the application's, before the first window: under
// a window's style sheet a control takes its font from the application, not from the window.
QFont FlatFont();
void UseFlatFont();
// Sets the widget's own font in bold; it passes on to the widget's children.
void Bold(QWidget* widget);
// The style of a window's controls, set once on the window.
QString FlatStyleSheet();

}  // namespace dazur::widgets
