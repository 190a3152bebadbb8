#pragma once
// The program's colours and the style sheet that gives the standard controls their flat look.
#include <QColor>
#include <QString>

namespace dazur::widgets {

inline const QColor kWindowColour(160, 150, 131);
inline const QColor kPanelColour(217, 214, 197);
inline const QColor kPressedColour(239, 233, 224);
inline const QColor kThumbColour(162, 154, 130);
inline const QColor kEdgeColour(120, 112, 92);

QString FlatStyleSheet();

}  // namespace dazur::widgets
