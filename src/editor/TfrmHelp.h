#pragma once
// TfrmHelp, "Hilfe": the short user guide shipped inside the program, in the language the
// program speaks, with the about box a click away. Not modal; kept for the whole run.
#include <QString>

#include "app/WindowOpener.h"
#include "widgets/FlatControls.h"

class QTextBrowser;

namespace dazur {

class TfrmHelp : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  explicit TfrmHelp(WindowOpener& windows, QWidget* parent = nullptr);
  QTextBrowser* Text() const { return text_; }
  // The guide's resource for the language the program speaks.
  static QString GuideResource();

 private:
  QTextBrowser* text_;
};

}  // namespace dazur
