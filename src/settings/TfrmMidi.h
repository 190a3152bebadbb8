#pragma once
// TfrmMidi: the MIDI setup. Lists every input and output device ("None" first) afresh each time
// it opens, and on OK keeps the choice in the settings file, reopens the ports and asks the device
// for its identity again. Escape or the close button cancel: the ports open as they were.
#include <QComboBox>

#include "widgets/FlatControls.h"

namespace dazur {

class TfrmMain;

class TfrmMidi : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  explicit TfrmMidi(TfrmMain& main);

  void FormCreate();
  void ListMidiDevices();
  void btMidiOkClick();
  void reject() override;

  QComboBox* cmbMidiIn = nullptr;
  QComboBox* cmbMidiOut = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TfrmMain& main_;
};

}  // namespace dazur
