/*
 * Builds and drives the percussion set editor. The constructor lays out the toolbar, set panel,
 * keyboard, parameter sliders, instrument list and bottom row. Each show that the program starts
 * runs FormActivate: it fills the instrument list once, puts the Percussion part's set on the set
 * slider and resets to key C. A key click sets state_.CurNote and shows that entry of
 * state_.PercSetTable. A slider move or instrument pick goes through SendPercSetParameter to
 * edits_, addressed by curPercSet_ and CurNote, and a pick auditions the note through notes_.
 * Program-made selections run with signals blocked, so only user choices send.
 */
#include "settings/TfrmPercSet.h"

#include <QDateTime>
#include <QFile>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/ErrorGuard.h"
#include "app/QtText.h"
#include "app/Tr.h"
#include "backup/SyxFile.h"
#include "editor/SoundFiles.h"
#include "editor/WaveLists.h"
#include "library/LibraryKeeper.h"
#include "widgets/Glyphs.h"
#include "widgets/Palette.h"
#include "widgets/ValueEntry.h"

namespace dazur {
namespace {

using widgets::Caption;
using widgets::FlatButton;
using widgets::FlatPanel;
using widgets::Name;

// The instrument number is one byte: more names than that could never be chosen.
constexpr int kMaxInstruments = 256;

// A white key sits at 8 + 24·n for the n white keys before it and is 23 wide, leaving a one-pixel
// gap. A black key is centred on the edge after those n keys: with n = 1 it starts at 8 + 24 − 9 =
// 23 and spans 23..41 around the edge at 32.
constexpr int kKeyWidth = 24, kBlackKeyWidth = 19, kKeyHeight = 24;
// The parameter panel below the keyboard; the instrument panel beside both reaches its bottom.
constexpr int kParamRowTop = 6, kParamRowHeight = 34;
// The height is 10 + 34·5 = 180, so the panel spans y 172..351, just above the bottom row at 354.
const QRect kParameterPanel(6, 172, 186, 10 + kParamRowHeight * 5);
// Spans y 107..166, leaving a five-pixel gap above the parameter panel.
const QRect kKeyboardPanel(6, 107, 186, 60);


// A checked key keeps its pressed look, so the key whose entry is shown stays marked.
const char* const kWhiteKey =
    "QPushButton { background: white; border: 1px solid black; }"
    "QPushButton:checked, QPushButton:pressed { background: rgb(239,233,224); border: 2px solid rgb(10,36,106); }";
const char* const kBlackKey =
    "QPushButton { background: black; border: 1px solid black; }"
    "QPushButton:checked, QPushButton:pressed { background: rgb(90,90,90); border: 2px solid rgb(10,36,106); }";

}  // namespace

// The last base argument is false, so the window has no minimise button, only "X".
TfrmPercSet::TfrmPercSet(TDeviceState& state, SysexProtocol& protocol, DeviceEdits& edits, TestNotes& notes,
                         FileDialogs& dialogs,
                         QWidget* parent)
    : TBorderlessWindow(tr("Perc Set"), tr(" Percussion Set"), QSize(352, 384), parent, false),
      state_(state),
      protocol_(protocol),
      edits_(edits),
      notes_(notes),
      dialogs_(dialogs) {
  setObjectName("frmPercSet");
  setModal(true);
  QFrame* frame = widgets::WindowPanel(this, tr("Percussion Set"), QRect(3, 3, 346, 378));
  // The minimise x of 0 is never used: with no minimise button, PlaceTitle places only the title
  // and "X".
  PlaceTitle(frame, QRect(6, 6, 313, 17), 0, 323);
  // The build order is also the order of creation, which sets the default Tab order through the
  // controls.
  BuildToolbar(frame);
  BuildSetPanel(frame);
  BuildKeyboard(frame);
  BuildParameterPanel(frame);
  BuildInstrumentPanel(frame);
  BuildBottomRow(frame);
}

// Unlike map::at, an unknown control name gives nullptr instead of throwing.
widgets::TSlider* TfrmPercSet::Slider(std::string_view control) const {
  auto it = sliders_.find(control);
  return it == sliders_.end() ? nullptr : it->second;
}

QLabel* TfrmPercSet::ValueLabel(std::string_view control) const {
  auto it = valueLabels_.find(control);
  return it == valueLabels_.end() ? nullptr : it->second;
}

void TfrmPercSet::BuildToolbar(QWidget* frame) {
  auto* toolbar = FlatPanel(frame, "panToolbar", QRect(6, 28, 334, 25));
  struct Tool {
    const char* name;
    const char* hint;
    widgets::Glyph glyph;
    int x;
    void (TfrmPercSet::*handler)();
  };
  // QT_TR_NOOP only marks the hints for translation; tr() translates them when each button is
  // made.
  const Tool tools[] = {
      {"btOpen", QT_TR_NOOP("PercSet öffnen..."), widgets::Glyph::Open, 1, &TfrmPercSet::btOpenClick},
      {"btSave", QT_TR_NOOP("PercSet speichern..."), widgets::Glyph::Save, 24, &TfrmPercSet::btSaveClick},
      {"btKeep", QT_TR_NOOP("In Bibliothek"), widgets::Glyph::Keep, 55, &TfrmPercSet::btKeepClick},
  };
  for (const Tool& tool : tools) {
    QToolButton* button = widgets::ToolbarButton(toolbar, tool.name, tr(tool.hint), tool.glyph, tool.x);
    // The member pointer is copied into each lambda, so each button keeps its own handler after
    // the loop ends.
    connect(button, &QToolButton::clicked, this, Guarded([this, h = tool.handler] { (this->*h)(); }));
  }
}

void TfrmPercSet::BuildSetPanel(QWidget* frame) {
  auto* panel = FlatPanel(frame, "panSet", QRect(6, 58, 334, 44));
  Caption(panel, "lblPercSet", tr("Percussion Set"), QRect(8, 4, 100, 16));
  lblPercSetWert_ = widgets::ValueLabel(panel, "lblPercSetWert", tr("Percussion Set"), "0", QRect(128, 4, 25, 16));
  slbPercSet_ = new widgets::TSlider(Qt::Horizontal, panel);
  Name(slbPercSet_, "slbPercSet", tr("Percussion Set"));
  slbPercSet_->setGeometry(8, 22, 145, 17);
  slbPercSet_->SetRange(0, kPercSetCount - 1);
  // OnChange is a plain callback, not a Qt connection, so it is wrapped with RunGuarded instead of
  // Guarded.
  slbPercSet_->OnChange = [this](int position) { RunGuarded([&] { slbPercSetChange(position); }); };
  widgets::AttachValueEntry(lblPercSetWert_, slbPercSet_, [](int p) { return QString::number(p); });
  // Captures panel by reference; it is used only while this function runs.
  auto check = [&](const char* name, const QString& caption, const QString& hint, int y) {
    auto* box = new QCheckBox(caption, panel);
    Name(box, name, caption);
    box->setToolTip(hint);
    box->setGeometry(176, y, 150, 17);
    return box;
  };
  chbAutoGet_ = check("chbAutoGet", tr("Auto GET"), tr("Automatisch GET ausführen"), 4);
  chbUebernehmen_ =
      check("chbUebernehmen", tr("Übernehmen"), tr("Percussion Set zum Aktuellen Sound übernehmen"), 22);
}

void TfrmPercSet::BuildKeyboard(QWidget* frame) {
  auto* panel = FlatPanel(frame, "panKeyboard", kKeyboardPanel);
  // One exclusive group: exactly one key is down. White keys in the lower row, each black key
  // above the gap between its two white neighbours.
  keys_ = new QButtonGroup(this);
  keys_->setExclusive(true);
  int white = 0;
  // The index into kNoteKeys is also the button's id in the group and the value stored in
  // state_.CurNote.
  for (std::size_t tag = 0; tag < kNoteKeys.size(); ++tag) {
    const NoteKey& key = kNoteKeys[tag];
    const QString name = QText(key.name);
    QPushButton* button =
        FlatButton(panel, QText(key.control), "", name,
                   key.black ? QRect(8 + kKeyWidth * white - kBlackKeyWidth / 2, 4, kBlackKeyWidth, kKeyHeight)
                             : QRect(8 + kKeyWidth * white, 31, kKeyWidth - 1, kKeyHeight));
    button->setCheckable(true);
    button->setStyleSheet(key.black ? kBlackKey : kWhiteKey);
    keys_->addButton(button, static_cast<int>(tag));
    // White keys are counted after placing, so a black key is placed from the number of white keys
    // before it.
    if (!key.black) ++white;
  }
  // Starts with C down, matching what ShowNoteC shows.
  keys_->button(0)->setChecked(true);
  // idClicked fires only on a user's click; setChecked from the program does not raise it, so only
  // clicks play notes.
  connect(keys_, &QButtonGroup::idClicked, this, Guarded([this](int tag) { SetLabelNote(tag); }));
  // In the upper row's gap between D# and F#.
  lblNote_ = widgets::ValueLabel(panel, "lblNote", tr("Note"), "C",
                                 QRect(8 + 2 * kKeyWidth + kKeyWidth / 2, 4, kKeyWidth - 1, kKeyHeight));
  // Placed at x = 8 + 2·24 + 12 = 68, width 23.
  widgets::Bold(lblNote_);
}

void TfrmPercSet::BuildParameterPanel(QWidget* frame) {
  auto* panel = FlatPanel(frame, "panParameter", kParameterPanel);
  // The slider family: one mechanism for the five rows of the table.
  int y = kParamRowTop;
  for (const PercSetSlider& row : kPercSetSliders) {
    // substr(3) drops the first three characters of the control name and puts "lbl" in their
    // place.
    Caption(panel, "lbl" + QText(row.control.substr(3)), QText(Tr("dazur", row.caption)), QRect(8, y, 110, 14));
    QLabel* value = widgets::ValueLabel(panel, QText(row.label), QText(Tr("dazur", row.caption)), "0", QRect(122, y, 56, 14),
                                        Qt::AlignRight | Qt::AlignVCenter);
    auto* slider = new widgets::TSlider(Qt::Horizontal, panel);
    Name(slider, QText(row.control), QText(Tr("dazur", row.caption)));
    slider->setGeometry(8, y + 15, 170, 17);
    slider->SetRange(row.min, row.max);
    // row refers into kPercSetSliders, so each lambda holds a reference to its table entry, not a
    // copy.
    slider->OnChange = [this, &row](int position) { RunGuarded([&] { SliderChanged(row, position); }); };
    // The maps are keyed by the table's string_views, so a lookup matches by text.
    sliders_[row.control] = slider;
    valueLabels_[row.control] = value;
    widgets::AttachValueEntry(value, slider, [&row](int p) { return QString::fromStdString(row.LabelText(p)); });
    y += kParamRowHeight;
  }
}

void TfrmPercSet::BuildInstrumentPanel(QWidget* frame) {
  // Beside the keyboard, down to the parameter panel's bottom edge.
  const int top = kKeyboardPanel.top();
  // top is 107 and the height is 351 − 107 + 1 = 245, so the panel ends level with the parameter
  // panel.
  auto* panel = FlatPanel(frame, "panInstrument", QRect(197, top, 143, kParameterPanel.bottom() - top + 1));
  lstInstr_ = new QListWidget(panel);
  Name(lstInstr_, "lstInstr", tr("Instrument"));
  // A height of 245 − 34 = 211 leaves room for the name label at 245 − 24 = 221.
  lstInstr_->setGeometry(6, 6, 131, panel->height() - 34);
  // The user's choice only: choices made by the program are made with the signals blocked.
  connect(lstInstr_, &QListWidget::currentRowChanged, this, Guarded([this](int row) {
            // A row of −1 means nothing is selected and is ignored.
            if (row >= 0) lstInstrClick(row);
          }));
  lblInstrument_ = widgets::ValueLabel(panel, "lblInstrument", tr("Instrument Name"), "",
                                       QRect(6, panel->height() - 24, 131, 16));
  widgets::Bold(lblInstrument_);
}

void TfrmPercSet::BuildBottomRow(QWidget* frame) {
  auto* get = FlatButton(frame, "btGet", tr("GET"), "", QRect(6, 354, 57, 17));
  connect(get, &QPushButton::clicked, this, Guarded([this] { HolePercSet(); }));
  // Sends note-off for the note last played, through btPlayNoteClick.
  auto* stop = FlatButton(frame, "btPlayNote", tr("Stop Note"), tr("Note stoppen"), QRect(70, 354, 65, 17));
  connect(stop, &QPushButton::clicked, this, Guarded([this] { btPlayNoteClick(); }));
  auto* ok = FlatButton(frame, "btOK", tr("OK"), "", QRect(283, 354, 57, 17));
  // Return clicks this button through the window's key handling.
  SetOkButton(ok);
  connect(ok, &QPushButton::clicked, this, Guarded([this] { btOKClick(); }));
}

void TfrmPercSet::showEvent(QShowEvent* event) {
  // The base runs first, so title-button Tab order and first focus are settled before the controls
  // are refilled.
  TBorderlessWindow::showEvent(event);
  // A show given back from the task bar is spontaneous and keeps the window as the user left it.
  if (!event->spontaneous()) RunGuarded([this] { FormActivate(); });
}

void TfrmPercSet::FillInstrumentList() {
  // Any first capability flag other than the character '0' picks the WavePercExt list.
  const std::string file = state_.CapabilityFlags[0] != '0' ? "WavePercExt" : "WavePerc";
  std::vector<std::string> names = ReadTextList(file);
  // A list longer than 256 names is cut to 256.
  if (names.size() > kMaxInstruments) names.resize(kMaxInstruments);
  // Blocked so that adding items raises no currentRowChanged and sends nothing.
  const QSignalBlocker quiet(lstInstr_);
  for (const std::string& name : names) lstInstr_->addItem(QString::fromStdString(name));
  // Kept for InstrumentNames once the list is filled.
  instrumentNames_ = std::move(names);
}

void TfrmPercSet::FormActivate() {
  // A missing name file is reported, and the window still shows the set it opens on.
  if (lstInstr_->count() == 0) RunGuarded([this] { FillInstrumentList(); });
  // The slider's range keeps a stray number in the Percussion record off the wire (section 0xFF).
  slbPercSet_->SetPosition(state_.PartRecord(kPercussion)[kWaveRecordByte]);
  // Read back from the slider, not the record, so curPercSet_ holds only a value the slider's
  // range admits.
  curPercSet_ = static_cast<std::uint8_t>(slbPercSet_->Position());
  lblPercSetWert_->setText(QString::number(curPercSet_));
  ShowNoteC();
}

void TfrmPercSet::ShowNoteC() {
  // setChecked does not raise idClicked, so no note plays here.
  keys_->button(0)->setChecked(true);
  lblNote_->setText(QText(kNoteKeys[0].name));
  curNoteName_ = lblNote_->text();
  // CurNote lives in the shared state, where ShowPercSetEntry and SendPercSetParameter read it.
  state_.CurNote = 0;
  ShowPercSetEntry(state_.CurNote);
}

void TfrmPercSet::ShowPercSetEntry(std::uint8_t slot) {
  // at() checks the slot against the table.
  const PercSetEntry& entry = state_.PercSetTable.at(slot);
  const int instrument = EntryValue(entry, kInstrumentParameter);
  {
    // Blocked so that selecting the stored instrument does not send it back as a user's pick.
    const QSignalBlocker quiet(lstInstr_);
    // An instrument beyond the names read, for example 45 with 40 names, shows "Nr. 45" with
    // nothing selected.
    if (instrument < lstInstr_->count()) {
      lstInstr_->setCurrentRow(instrument);
      lblInstrument_->setText(lstInstr_->item(instrument)->text());
    } else {
      // No name for it: nothing is selected and the number says which instrument it is.
      lstInstr_->setCurrentRow(-1);
      lblInstrument_->setText(tr("Nr. %1").arg(instrument));
    }
  }
  for (const PercSetSlider& row : kPercSetSliders) {
    const int value = EntryValue(entry, row.parameter);
    sliders_.at(row.control)->SetPosition(value);
    // The label keeps the stored value even where the slider stops at its end.
    valueLabels_.at(row.control)->setText(QString::fromStdString(row.LabelText(value)));
  }
}

void TfrmPercSet::SendPercSetParameter(std::uint8_t parameter, std::uint8_t value) {
  edits_.SetPercSetParameter(curPercSet_, state_.CurNote, parameter, value);
}

void TfrmPercSet::SliderChanged(const PercSetSlider& row, int position) {
  // The label changes before the send, so it shows the new position even when the send fails.
  valueLabels_.at(row.control)->setText(QString::fromStdString(row.LabelText(position)));
  SendPercSetParameter(row.parameter, static_cast<std::uint8_t>(position));
}

void TfrmPercSet::lstInstrClick(int index) {
  const QString text = lstInstr_->item(index)->text();
  // Picking the row already shown, or any row with the same name, sends and plays nothing.
  if (text == lblInstrument_->text()) return;
  lblInstrument_->setText(text);
  SendPercSetParameter(kInstrumentParameter, static_cast<std::uint8_t>(index));
  // Refreshed before playNote, which sounds the note named here.
  curNoteName_ = lblNote_->text();
  playNote(kPercNoteOn);
}

void TfrmPercSet::SetLabelNote(int tag) {
  // The label takes the key's tooltip, which FlatButton set to the key's name.
  lblNote_->setText(keys_->button(tag)->toolTip());
  // CurNote is set before the entry is shown, so the controls and later sends address the clicked
  // note.
  state_.CurNote = static_cast<std::uint8_t>(tag);
  ShowPercSetEntry(state_.CurNote);
  curNoteName_ = lblNote_->text();
  playNote(kPercNoteOn);
}

void TfrmPercSet::playNote(std::uint8_t status) {
  // One note at a time: a new note ends the one sounding, a stop ends the note that sounds.
  const TestNotes::Note note{static_cast<std::uint8_t>(status & 0x0F), NoteNumber(curNoteName_.toStdString())};
  // Only the high four bits decide: equal to kPercNoteOn's they play, any other value stops.
  if ((status & 0xF0) == (kPercNoteOn & 0xF0)) {
    notes_.Play(TestNotes::Voice::PercSet, note);
  } else {
    notes_.Stop(TestNotes::Voice::PercSet, note);
  }
}

void TfrmPercSet::done(int result) {
  // Guarded so that a failure to end the note still lets the window close.
  RunGuarded([this] { notes_.End(TestNotes::Voice::PercSet); });
  TBorderlessWindow::done(result);
}

// Stops the note named by curNoteName_, the last one played.
void TfrmPercSet::btPlayNoteClick() { playNote(kPercNoteOff); }

void TfrmPercSet::slbPercSetChange(int position) {
  lblPercSetWert_->setText(QString::number(position));
  curPercSet_ = static_cast<std::uint8_t>(position);
  // With Auto GET checked, each slider step fetches that set at once.
  if (chbAutoGet_->isChecked()) HolePercSet();
}

void TfrmPercSet::HolePercSet() {
  // Set before the request so that the reply is taken as a percussion set for set curPercSet_.
  state_.ExpectedReply = kReplyPercSet;
  state_.RequestedPercSet = curPercSet_;
  // Makes the chosen set the Percussion part's set before asking for its contents.
  edits_.SetSoundParameter(kPercussion, kWaveWire, kWaveRecordByte, curPercSet_);
  protocol_.SendRequest(PercSetRequestPayload(curPercSet_));
}

void TfrmPercSet::btOpenClick() {
  const QString fileName = dialogs_.AskOpen(tr("PercSet %1 Laden").arg(curPercSet_), FileKind::DzrOrSyx,
                                            FileFolder::PercSets);
  // An empty name means the dialog was cancelled.
  if (fileName.isEmpty()) return;
  // Read whole and checked before anything changes: a bad file leaves table and window alone.
  const PercSet loaded = IsSyxFile(fileName) ? backup::ReadPercSetSyxFile(fileName.toStdString(), curPercSet_)
                                             : ReadPercSetFile(fileName.toStdString());
  // To the set the dialog's title named. The table takes the set only once the device has it
  // all: a failed send leaves the window on what it showed.
  edits_.SetPercSet(curPercSet_, loaded, EditCause::FileLoad);
  // Shows entry 0 of the table with key C down.
  ShowNoteC();
  // encodeName gives the path in the file system's 8-bit encoding.
  if (OnKeep) OnKeep(library::FromFile(library::PercSetItem(loaded), QFile::encodeName(fileName).toStdString()));
}

void TfrmPercSet::btSaveClick() {
  const QString fileName =
      dialogs_.AskSave(tr("PercSet %1 Speichern").arg(curPercSet_), FileKind::DzrOrSyx, {},
                       FileFolder::PercSets);
  if (fileName.isEmpty()) return;
  if (IsSyxFile(fileName)) {
    // Only the syx writer takes the set number; the other format stores the table alone.
    backup::WritePercSetSyxFile(fileName.toStdString(), curPercSet_, state_.PercSetTable);
  } else {
    WritePercSetFile(fileName.toStdString(), state_.PercSetTable);
  }
  if (OnKeep) OnKeep(library::FromFile(library::PercSetItem(state_.PercSetTable), QFile::encodeName(fileName).toStdString()));
}

void TfrmPercSet::btKeepClick() {
  // Without a callback, keeping does nothing.
  if (!OnKeep) return;
  // The item is stamped with the current time and labelled with the part's text and the set
  // number.
  OnKeep(library::FromEditor(library::PercSetItem(state_.PercSetTable), QDateTime::currentDateTime(),
                             library::PartText(library::kPercSetPart) + " " + std::to_string(curPercSet_)));
}

void TfrmPercSet::btOKClick() {
  // ChosenPercSet changes only when "Übernehmen" is checked; accept then closes through done,
  // which ends the note.
  if (chbUebernehmen_->isChecked()) state_.ChosenPercSet = curPercSet_;
  accept();
}

}  // namespace dazur
