#include "settings/TfrmMidi.h"

#include <QKeyEvent>
#include <QTimer>
#include <string_view>

#include "app/ErrorGuard.h"
#include "app/ErrorText.h"
#include "device/SimulatorLink.h"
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

// Shows a device in the list, adding it when it came after the list was filled.
void Choose(QComboBox* box, const std::string& name) {
  const QString text = QString::fromStdString(name);
  int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index < 0) {
    box->addItem(text);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}

}  // namespace

TfrmMidi::TfrmMidi(TfrmMain& main)
    : TBorderlessWindow(tr("MidiSetup"), tr(" Midi Setup"), QSize(400, 232), &main, false), main_(main) {
  setObjectName("frmMidi");
  setModal(true);
  auto* panel = widgets::FlatPanel(this, "panMidi", QRect(3, 3, 394, 226));
  // Closing cancels the setup, and says so.
  btExit->setToolTip(tr("Abbrechen"));
  btExit->setAccessibleName(tr("Abbrechen"));
  PlaceTitle(panel, QRect(6, 6, 362, 17), 0, 371);
  widgets::Caption(panel, "lblMidiIn", tr("Midi In"), QRect(8, 32, 60, 20));
  cmbMidiIn = new QComboBox(panel);
  widgets::Name(cmbMidiIn, "cmbMidiIn", tr("Midi In"));
  cmbMidiIn->setGeometry(70, 32, 316, 20);
  widgets::Caption(panel, "lblMidiOut", tr("Midi Out"), QRect(8, 58, 60, 20));
  cmbMidiOut = new QComboBox(panel);
  widgets::Name(cmbMidiOut, "cmbMidiOut", tr("Midi Out"));
  cmbMidiOut->setGeometry(70, 58, 316, 20);
  const QString search = tr("Gerät suchen");
  btSearch = widgets::FlatButton(panel, "btSearch", search, tr("Jedes MIDI-Gerät fragen, wer es ist"),
                                 QRect(8, 86, 97, 17));
  btSearch->setAccessibleName(search);
  connect(btSearch, &QPushButton::clicked, this, Guarded([this] { btSearchClick(); }));
  lstFound = new QListWidget(panel);
  widgets::Name(lstFound, "lstFound", tr("Gefundene Geräte"));
  lstFound->setGeometry(8, 108, 378, 50);
  // A long pair gives way at its end; the whole of it is the item's tooltip.
  lstFound->setTextElideMode(Qt::ElideRight);
  lstFound->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(lstFound, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < found_.size()) ChoosePair(found_[static_cast<std::size_t>(row)]);
  });
  lblSearch = widgets::Caption(panel, "lblSearch", "", QRect(8, 160, 378, 38), Qt::AlignLeft | Qt::AlignTop);
  lblSearch->setWordWrap(true);
  lblSearch->setAccessibleName(tr("Suche"));
  auto* ok = widgets::FlatButton(panel, "btMidiOk", tr("OK"), "", QRect(168, 202, 57, 17));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, Guarded([this] { btMidiOkClick(); }));
  RunGuarded([this] { FormCreate(); });
}

TfrmMidi::~TfrmMidi() = default;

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

void TfrmMidi::btSearchClick() {
  if (Searching()) return;
  StopSearch();
  found_.clear();
  lstFound->clear();
  lblSearch->setText(tr("Suche läuft …"));
  btSearch->setEnabled(false);
  // The built-in simulator is always there and always answers: nothing to find there.
  search_ = std::make_unique<DeviceSearch>(main_.OutBackend(), main_.InBackend(),
                                           std::vector<std::string>{device::kSimulatorName});
  search_->OnProgress = [this](std::size_t number, std::size_t total, const std::string& output) {
    lblSearch->setText(tr("Suche läuft … %1 von %2: %3").arg(number).arg(total).arg(QString::fromStdString(output)));
  };
  search_->OnFinished = [this](const DeviceSearchResult& result) { SearchFinished(result); };
  search_->Start();
}

void TfrmMidi::SearchFinished(const DeviceSearchResult& result) {
  btSearch->setEnabled(true);
  if (result.cancelled) return;
  found_ = result.found;
  QString text;
  if (found_.empty()) {
    text = tr("Kein Gerät gefunden.");
  } else {
    text = found_.size() == 1 ? tr("1 Gerät gefunden.") : tr("%1 Geräte gefunden.").arg(found_.size());
    for (const DevicePair& pair : found_) {
      const QString text =
          tr("In: %1 · Out: %2").arg(QString::fromStdString(pair.input), QString::fromStdString(pair.output));
      auto* item = new QListWidgetItem(text, lstFound);
      item->setToolTip(text);
    }
    lstFound->setCurrentRow(0);  // the first pair becomes the choice
  }
  for (const SkippedPort& port : result.skipped) {
    text += "\n" + tr("Nicht geöffnet: %1 (%2)").arg(QString::fromStdString(port.name),
                                                      QString::fromStdString(port.error));
  }
  lblSearch->setText(text);
}

void TfrmMidi::ChoosePair(const DevicePair& pair) {
  Choose(cmbMidiIn, pair.input);
  Choose(cmbMidiOut, pair.output);
}

void TfrmMidi::StopSearch() {
  if (!search_) return;
  search_->Cancel();
  // Let go of it once its own calls have returned.
  QTimer::singleShot(0, [search = std::shared_ptr<DeviceSearch>(std::move(search_))] {});
}

void TfrmMidi::btMidiOkClick() {
  // The search's ports close before the chosen ones open.
  StopSearch();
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
  StopSearch();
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
