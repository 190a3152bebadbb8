#pragma once
// TfrmMidi: the MIDI setup. Lists every input and output device ("None" first), and on OK keeps
// the choice in the settings file, reopens the ports and asks the device for its identity again.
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

  QComboBox* cmbMidiIn = nullptr;
  QComboBox* cmbMidiOut = nullptr;

 private:
  TfrmMain& main_;
};

}  // namespace dazur
