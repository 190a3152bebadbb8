#include "settings/TfrmMidi.h"

#include "app/ErrorGuard.h"
#include "editor/TfrmMain.h"

namespace dazur {

TfrmMidi::TfrmMidi(TfrmMain& main)
    : TBorderlessWindow("MidiSetup", " Midi Setup", QSize(260, 120), &main, false), main_(main) {
  setObjectName("frmMidi");
  setModal(true);
  auto* panel = widgets::FlatPanel(this, "panMidi", QRect(3, 3, 254, 114));
  panWindow->setParent(panel);
  btExit->setParent(panel);
  btExit->hide();  // no close button: the choice ends with OK
  PlaceTitle(QRect(6, 6, 242, 17), 0, 0);
  widgets::Caption(panel, "lblMidiIn", "Midi In", QRect(8, 32, 60, 20));
  cmbMidiIn = new QComboBox(panel);
  widgets::Name(cmbMidiIn, "cmbMidiIn", "Midi In");
  cmbMidiIn->setGeometry(70, 32, 176, 20);
  widgets::Caption(panel, "lblMidiOut", "Midi Out", QRect(8, 58, 60, 20));
  cmbMidiOut = new QComboBox(panel);
  widgets::Name(cmbMidiOut, "cmbMidiOut", "Midi Out");
  cmbMidiOut->setGeometry(70, 58, 176, 20);
  auto* ok = widgets::FlatButton(panel, "btMidiOk", "OK", "", QRect(98, 88, 57, 17));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, Guarded([this] { btMidiOkClick(); }));
  RunGuarded([this] { FormCreate(); });
}

void TfrmMidi::ListMidiDevices() {
  TDeviceState& state = main_.State();
  state.InputDeviceNames = {kNoPort};
  midi::TMidiInput& input = main_.MidiInput();
  for (unsigned id = 0; id < input.DeviceCount(); ++id) {
    input.SetDeviceID(static_cast<std::uint16_t>(id));
    state.InputDeviceNames.push_back(input.ProductName());
  }
  state.OutputDeviceNames = {kNoPort};
  midi::TMidiOutput& output = main_.MidiOutput();
  for (unsigned id = 0; id < output.DeviceCount(); ++id) {
    output.SetDeviceID(static_cast<int>(id));
    state.OutputDeviceNames.push_back(output.ProductName());
  }
}

void TfrmMidi::FormCreate() {
  TDeviceState& state = main_.State();
  if (state.InputDeviceNames.empty() || state.OutputDeviceNames.empty()) ListMidiDevices();
  cmbMidiIn->clear();
  cmbMidiOut->clear();
  for (const std::string& name : state.InputDeviceNames) cmbMidiIn->addItem(QString::fromStdString(name));
  for (const std::string& name : state.OutputDeviceNames) cmbMidiOut->addItem(QString::fromStdString(name));
  cmbMidiIn->setCurrentText(QString::fromStdString(state.MidiInName));
  cmbMidiOut->setCurrentText(QString::fromStdString(state.MidiOutName));
}

void TfrmMidi::btMidiOkClick() {
  TDeviceState& state = main_.State();
  state.MidiInName = cmbMidiIn->currentText().isEmpty() ? kNoPort : cmbMidiIn->currentText().toStdString();
  state.MidiOutName = cmbMidiOut->currentText().isEmpty() ? kNoPort : cmbMidiOut->currentText().toStdString();
  main_.Settings().WriteSetting("MidiIn", state.MidiInName);
  main_.Settings().WriteSetting("MidiOut", state.MidiOutName);
  main_.ClosePorts();
  main_.OpenPorts();
  state.CapabilityFlags = "00";
  state.RomVersion = "?.???";
  main_.Protocol().RequestIdentity();
  accept();
}

}  // namespace dazur
