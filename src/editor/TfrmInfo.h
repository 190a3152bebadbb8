#pragma once
// TfrmInfo: the about box, a modal window with the version line and contact text.
#include "widgets/FlatControls.h"

namespace dazur {

class TfrmInfo : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  explicit TfrmInfo(QWidget* parent = nullptr);
};

}  // namespace dazur
