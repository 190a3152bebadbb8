#include "settings/TfrmMidi.h"

#include <QKeyEvent>
#include <string_view>

#include "app/ErrorGuard.h"
#include "app/ErrorText.h"
#include "editor/TfrmMain.h"

namespace dazur {
namespace {

// "None" and the port's devices as the system lists them now. A port reads its device count once,
// when it is made; its SetDeviceID asks the system afresh and refuses an id past the last device,
// which ends the list, so a device plugged in since the start is listed too.
template <typename Error, typename Port>
std::vector<std::string> ListedNow(Port& port) {
  std::vector<std::string> names = {kNoPort};
  for (unsigned id = 0; id <= 0xFFFF; ++id) {
    try {
      port.SetDeviceID(static_cast<std::uint16_t>(id));
    } catch (const Error& error) {
      if (std::string_view(error.what()) == "Invalid device ID") break;
      throw;
    }
    names.push_back(port.ProductName());
  }
  return names;
}

// Fills a list and shows the current choice; a device that is gone is still shown under its
// name, so that OK never writes a choice the user did not make.
void Fill(QComboBox* box, const std::vector<std::string>& names, const std::string& current) {
  box->clear();
  for (const std::string& name : names) box->addItem(QString::fromStdString(name));
  const QString chosen = QString::fromStdString(current.empty() ? kNoPort : current);
  if (box->findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) box->addItem(chosen);
  box->setCurrentIndex(box->findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

}  // namespace

TfrmMidi::TfrmMidi(TfrmMain& main)
    : TBorderlessWindow(tr("MidiSetup"), tr(" Midi Setup"), QSize(260, 120), &main, false), main_(main) {
  setObjectName("frmMidi");
  setModal(true);
  auto* panel = widgets::FlatPanel(this, "panMidi", QRect(3, 3, 254, 114));
  panWindow->setParent(panel);
  btExit->setParent(panel);  // closing cancels the setup
  btExit->setToolTip(tr("Abbrechen"));
  btExit->setAccessibleName(tr("Abbrechen"));
  PlaceTitle(QRect(6, 6, 222, 17), 0, 231);
  widgets::Caption(panel, "lblMidiIn", tr("Midi In"), QRect(8, 32, 60, 20));
  cmbMidiIn = new QComboBox(panel);
  widgets::Name(cmbMidiIn, "cmbMidiIn", tr("Midi In"));
  cmbMidiIn->setGeometry(70, 32, 176, 20);
  widgets::Caption(panel, "lblMidiOut", tr("Midi Out"), QRect(8, 58, 60, 20));
  cmbMidiOut = new QComboBox(panel);
  widgets::Name(cmbMidiOut, "cmbMidiOut", tr("Midi Out"));
  cmbMidiOut->setGeometry(70, 58, 176, 20);
  auto* ok = widgets::FlatButton(panel, "btMidiOk", tr("OK"), "", QRect(98, 88, 57, 17));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, Guarded([this] { btMidiOkClick(); }));
  RunGuarded([this] { FormCreate(); });
}

void TfrmMidi::ListMidiDevices() {
  TDeviceState& state = main_.State();
  state.InputDeviceNames = ListedNow<midi::EMidiInputError>(main_.MidiInput());
  state.OutputDeviceNames = ListedNow<midi::EmidioutputError>(main_.MidiOutput());
}

void TfrmMidi::FormCreate() {
  TDeviceState& state = main_.State();
  // Listed every time: devices come and go while the program runs.
  state.InputDeviceNames = {kNoPort};
  state.OutputDeviceNames = {kNoPort};
  ListMidiDevices();
  Fill(cmbMidiIn, state.InputDeviceNames, state.MidiInName);
  Fill(cmbMidiOut, state.OutputDeviceNames, state.MidiOutName);
}

void TfrmMidi::btMidiOkClick() {
  TDeviceState& state = main_.State();
  state.MidiInName = cmbMidiIn->currentText().isEmpty() ? kNoPort : cmbMidiIn->currentText().toStdString();
  state.MidiOutName = cmbMidiOut->currentText().isEmpty() ? kNoPort : cmbMidiOut->currentText().toStdString();
  // A choice that cannot be kept is still used for this run; the user hears why it was not kept.
  try {
    main_.Settings().WriteSettings({{"MidiIn", state.MidiInName}, {"MidiOut", state.MidiOutName}});
  } catch (const std::exception& error) {
    ShowError(QString::fromStdString(ErrorBoxText(error.what())) + "\n" +
              tr("Die gewählten Ports gelten nur bis zum Programmende"));
  }
  main_.ClosePorts();
  main_.OpenPorts();
  state.CapabilityFlags = "00";
  state.RomVersion = "?.???";
  main_.Protocol().RequestIdentity();
  accept();
}

void TfrmMidi::reject() {
  QDialog::reject();
  // Nothing was chosen: the ports of before open again, as the status bar still names them.
  RunGuarded([this] { main_.OpenPorts(); });
}

void TfrmMidi::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TBorderlessWindow::keyPressEvent(event);
}

}  // namespace dazur
