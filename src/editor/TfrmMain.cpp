/*
 * Builds and runs the main sound editor window: a toolbar, a row of part buttons and a sound panel
 * whose sliders, radio groups, LFO buttons and wave list are made from the parameter tables. A
 * user's change goes through SendSoundParameter into edits_ for the current part. A refresh goes
 * the other way, from the current record into the controls, without sending. Compare auditions the
 * part's reference record and locks the panel, and most actions call ReleaseCompare first. The
 * window also opens the MIDI ports at start, watches the link and opens the other windows through
 * WindowOpener.
 */
#include "editor/TfrmMain.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QShortcut>
#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>

#include "app/AfterFirstPaint.h"
#include "app/ErrorText.h"
#include "app/ErrorGuard.h"
#include "app/InputSettings.h"
#include "app/QtText.h"
#include "app/Tr.h"
#include "backup/SyxFile.h"
#include "editor/SoundFiles.h"
#include "editor/WaveLists.h"
#include "library/LibraryKeeper.h"
#include "settings/TfrmMidi.h"
#include "widgets/Glyphs.h"
#include "widgets/Palette.h"
#include "widgets/ValueEntry.h"

namespace dazur {
namespace {

using widgets::Caption;
using widgets::FlatButton;
using widgets::Name;
using widgets::TSlider;

// The containers a slider can sit in. parentOf in BuildSoundPanel maps each one to its group box,
// and maps Sounds to the panel itself.
enum class Area { Sounds, ADSR, LFO, Mix, Filter };

// Where each slider of the family sits: its area, the slider, its caption and its value label.
struct SliderPlace {
  std::string_view control;
  Area area;
  QRect slider;
  QRect caption;
  QRect label;
};

// Left column of the panel: the caption and value label share the line at y, and the slider sits
// 16 pixels below it.
constexpr SliderPlace Left(std::string_view control, int y) {
  return {control, Area::Sounds, QRect(8, y + 16, 145, 17), QRect(8, y, 118, 16), QRect(128, y, 25, 16)};
}
constexpr SliderPlace Row(std::string_view control, Area area, int y) {
  return {control, area, QRect(48, y + 16, 145, 16), QRect(48, y, 118, 16), QRect(168, y, 25, 16)};
}
// ADSR sliders are vertical, with the value label above, the slider from 28 to 158 and the caption
// below. The 25-pixel labels start 4 pixels left of x, which centres them over the 17-pixel slider
// (x - 4 + 12.5 = x + 8.5).
constexpr SliderPlace Adsr(std::string_view control, int x) {
  return {control, Area::ADSR, QRect(x, 28, 17, 130), QRect(x - 4, 158, 25, 14), QRect(x - 4, 14, 25, 13)};
}
constexpr SliderPlace Mix(std::string_view control, int x) {
  return {control, Area::Mix, QRect(x, 28, 17, 77), QRect(x - 4, 104, 25, 14), QRect(x - 4, 16, 25, 12)};
}

// Twenty-two entries, one per slider row. BuildSoundPanel dereferences FindSoundSlider's result
// without a check, so every name here must exist in kSoundSliders.
constexpr SliderPlace kPlaces[] = {
    Left("slbLevel", 48), Left("slbTune", 80), Left("slbGlideTime", 112), Left("slbAccent", 144),
    Left("slbVCF", 180), Left("slbDynVCF", 212),
    Adsr("slbAttack", 8), Adsr("slbDecay", 40), Adsr("slbSustain", 72), Adsr("slbRelease", 104),
    Row("slbLFORate", Area::LFO, 16), Row("slbLFODepth", Area::LFO, 48), Row("slbLFOPitch", Area::LFO, 80),
    Row("slbLFOFilter", Area::LFO, 112), Row("slbLFOADSR", Area::LFO, 144),
    Mix("slbMixLevel", 8), Mix("slbFX1Send", 56), Mix("slbFX2Send", 104),
    {"slbMixPan", Area::Mix, QRect(8, 144, 113, 17), QRect(8, 128, 60, 14), QRect(70, 128, 51, 14)},
    Row("slbFilterDrive", Area::Filter, 16), Row("slbCutoff", Area::Filter, 48), Row("slbReso", Area::Filter, 80),
};

// The order in which a refresh sets the sliders.
constexpr std::string_view kRefreshOrder[] = {
    "slbLevel",     "slbTune",      "slbGlideTime", "slbAccent",   "slbVCF",        "slbDynVCF",
    "slbLFORate",   "slbLFODepth",  "slbLFOPitch",  "slbLFOFilter", "slbLFOADSR",   "slbFilterDrive",
    "slbCutoff",    "slbReso",      "slbMixPan",    "slbAttack",   "slbDecay",      "slbSustain",
    "slbRelease",   "slbMixLevel",  "slbFX1Send",   "slbFX2Send"};

// Which part offers which controls.
struct PartControls {
  // One flag per optional control: the tune slider, the glide slider, the filter-type group, the
  // SET button, and the sustain and release sliders together.
  bool tune, glide, filterType, set, sustainRelease;
};
// Indexed by part - 1. Only Bass gets glide and filter type. Only Percussion gets the SET button,
// and it loses tune, sustain and release.
constexpr PartControls kAvailability[kPartCount] = {
    {true, false, false, false, true},   // Kick
    {true, false, false, false, true},   // Snare
    {true, false, false, false, true},   // Hihat
    {false, false, false, true, false},  // Percussion
    {true, true, true, false, true},     // Bass
};

struct PartButton {
  const char* name;
  const char* caption;
  const char* hint;
  int x;
};
// Indexed by part - 1. The x values leave a gap from 210 to 263 between PERC and BASS, where
// BuildPartRow places the SET button at 212.
constexpr PartButton kPartButtons[kPartCount] = {
    {"btKick", QT_TRANSLATE_NOOP("dazur::TfrmMain", "KICK"),
     QT_TRANSLATE_NOOP("dazur::TfrmMain", "Kick editieren"), 8},
    {"btSnare", QT_TRANSLATE_NOOP("dazur::TfrmMain", "SNARE"),
     QT_TRANSLATE_NOOP("dazur::TfrmMain", "Snare editieren"), 59},
    {"btHihat", QT_TRANSLATE_NOOP("dazur::TfrmMain", "HIHAT"),
     QT_TRANSLATE_NOOP("dazur::TfrmMain", "Hihat editieren"), 110},
    {"btPerc", QT_TRANSLATE_NOOP("dazur::TfrmMain", "PERC"),
     QT_TRANSLATE_NOOP("dazur::TfrmMain", "Percussion editieren"), 161},
    {"btBass", QT_TRANSLATE_NOOP("dazur::TfrmMain", "BASS"),
     QT_TRANSLATE_NOOP("dazur::TfrmMain", "Bass editieren"), 263},
};

// A text of the parameter tables, in the user's language.

// The part names the sound file dialogs' titles begin with.
const char* const kPartTitles[kPartCount] = {"KICK", "SNARE", "HIHAT", "PERCUSSION", "BASS"};

// Example: slbCutoff gives lblCutoff. The first three characters of the control name are replaced
// by lbl.
QString CaptionName(std::string_view control) { return "lbl" + QText(control.substr(3)); }

// The test note of the main window: note 72 on the part's channel.
constexpr std::uint8_t kTestNoteKey = 72;
// The channel byte is part - 1, so the part numbers, which start at 1, map to channels that start
// at 0.
TestNotes::Note PartNote(int part) { return {static_cast<std::uint8_t>(part - 1), kTestNoteKey}; }

// A button of an exclusive group turned on by the program shows a value; only the user's click
// is an edit, so the group says nothing while it changes.
void CheckQuietly(QAbstractButton* button) {
  // Every member is blocked, not only the one being checked. In an exclusive group, checking one
  // button unchecks another, and that button's toggled signal would otherwise fire too. The button
  // must belong to a group.
  const QList<QAbstractButton*> buttons = button->group()->buttons();
  for (QAbstractButton* b : buttons) b->blockSignals(true);
  button->setChecked(true);
  for (QAbstractButton* b : buttons) b->blockSignals(false);
}
// The same blocking, used for the group-wide clear when a record names no filter type.
void CheckNoneQuietly(QButtonGroup* group) {
  const QList<QAbstractButton*> buttons = group->buttons();
  for (QAbstractButton* b : buttons) b->blockSignals(true);
  widgets::CheckNone(group);
  for (QAbstractButton* b : buttons) b->blockSignals(false);
}

}  // namespace

// protocol_, notes_ and edits_ take references to midiOutput_ and protocol_. Members are built in
// declaration order, so those must be declared before them.
TfrmMain::TfrmMain(TDeviceState& state, std::shared_ptr<midi::MidiOutBackend> outBackend,
                   std::shared_ptr<midi::MidiInBackend> inBackend, SettingsFile settings, WindowOpener& windows,
                   QWidget* parent)
    : TBorderlessWindow("dazur", " dazur", QSize(535, 479), parent),
      state_(state),
      settings_(std::move(settings)),
      outBackend_(std::move(outBackend)),
      inBackend_(std::move(inBackend)),
      midiOutput_(std::make_unique<midi::TMidiOutput>(outBackend_)),
      midiInput_(std::make_unique<midi::TMidiInput>(inBackend_)),
      protocol_(state_, *midiOutput_),
      notes_(*midiOutput_),
      edits_(state_, protocol_),
      windows_(windows) {
  setObjectName("frmMain");
  // Lets history entries name waves from the same lists that this window fills and clears.
  historyLists_.waves = &state_.WaveLists;
  // Escape is bound to all notes off in BuildSoundPanel, so it must not also close the window.
  SetEscapeCloses(false);
  fileDialogs_.RememberFoldersIn(&settings_);
  ConfigureEditorInput(*midiInput_);
  // Only builds the widgets. The ports are opened later, from FormCreate or
  // FormCreateAfterFirstPaint.
  BuildWindow();
}

TfrmMain::~TfrmMain() = default;

// Returns nullptr for a name that has no slider. The window's own code uses sliders_.at, which
// throws instead.
widgets::TSlider* TfrmMain::Slider(std::string_view control) const {
  auto it = sliders_.find(control);
  return it == sliders_.end() ? nullptr : it->second;
}

QLabel* TfrmMain::ValueLabel(std::string_view control) const {
  auto it = valueLabels_.find(control);
  return it == valueLabels_.end() ? nullptr : it->second;
}

void TfrmMain::BuildWindow() {
  QFrame* panMain = widgets::WindowPanel(this, "dazur", QRect(3, 3, 529, 473));
  PlaceTitle(panMain, QRect(8, 8, 465, 17), 480, 504);
  // Closing the main window ends the program, which releases both ports.
  BuildToolbar(panMain);
  BuildPartRow(panMain);
  BuildSoundPanel(panMain);
  // Column by column, each box from the top: the order the panel is read in.
  widgets::TabOrder(this, {"btKick", "btSnare", "btHihat", "btPerc", "btSet", "btBass", "btCompare", "btGetSound",
                           "cmbSound", "slbLevel", "slbTune", "slbGlideTime", "slbAccent", "slbVCF", "slbDynVCF",
                           "rdbVCAGateOn", "rdbVCAGateOff", "btAllNotesOff", "btPlayNote", "btStopNote", "slbAttack",
                           "slbDecay", "slbSustain", "slbRelease", "slbMixLevel", "slbFX1Send", "slbFX2Send",
                           "slbMixPan", "btSine", "btUpSaw", "btDwnSaw", "btSquare", "btRandom", "slbLFORate",
                           "slbLFODepth", "slbLFOPitch", "slbLFOFilter", "slbLFOADSR", "slbFilterDrive", "slbCutoff",
                           "slbReso", "rdbLP24", "rdbLP12", "rdbHP12"});
  // Must run after BuildToolbar and BuildSoundPanel. It appends the keys to the tooltips of
  // buttons that exist only by then, such as btGetSound.
  AddKeyTips();
  // Four panels, 150, 150, 85 and 50 wide, used as MIDI in, MIDI out, ROM version and the link
  // line that WatchLink widens.
  statusBar_ = new widgets::TStatusBar(panMain, {150, 150, 85, 50});
  statusBar_->setObjectName("StatusBar");
  statusBar_->setGeometry(8, 451, 513, 17);
  statusBar_->SetPanelText(0, "None");
  statusBar_->SetPanelText(1, "None");
}

void TfrmMain::BuildToolbar(QWidget* panMain) {
  auto* toolbar = widgets::FlatPanel(panMain, "panToolbar", QRect(8, 32, 513, 25));
  struct Tool {
    const char* name;
    const char* hint;
    widgets::Glyph glyph;
    int x;
    void (TfrmMain::*handler)();
  };
  // Each tool carries a member-function pointer, so one connect loop serves every button. The
  // hints are only marked here and are translated by tr in the loop.
  const Tool tools[] = {
      {"btOpen", QT_TR_NOOP("Sound öffnen..."), widgets::Glyph::Open, 1, &TfrmMain::btOpenClick},
      {"btSave", QT_TR_NOOP("Sound speichern..."), widgets::Glyph::Save, 24, &TfrmMain::btSaveClick},
      {"btSystem", QT_TR_NOOP("System Parameter"), widgets::Glyph::System, 55, &TfrmMain::btSystemClick},
      {"btEffekt", QT_TR_NOOP("Effekt Parameter"), widgets::Glyph::Effect, 78, &TfrmMain::btEffektClick},
      {"btMixer", QT_TR_NOOP("Mix Parameter"), widgets::Glyph::Mixer, 101, &TfrmMain::btMixerClick},
      {"btRnd", QT_TR_NOOP("Zufalls Sound erzeugen"), widgets::Glyph::Random, 124, &TfrmMain::btRndClick},
      {"btFreePad", QT_TR_NOOP("Controll Pad"), widgets::Glyph::Pad, 147, &TfrmMain::btFreePadClick},
      {"btMidi", QT_TR_NOOP("Midi Setup"), widgets::Glyph::Midi, 178, &TfrmMain::btMidiClick},
      {"btUndo", QT_TR_NOOP("Rückgängig"), widgets::Glyph::Undo, 209, &TfrmMain::btUndoClick},
      {"btRedo", QT_TR_NOOP("Wiederholen"), widgets::Glyph::Redo, 232, &TfrmMain::btRedoClick},
      {"btHistory", QT_TR_NOOP("Verlauf"), widgets::Glyph::History, 263, &TfrmMain::btHistoryClick},
      {"btBackup", QT_TR_NOOP("Gerät sichern..."), widgets::Glyph::Backup, 294, &TfrmMain::btBackupClick},
      {"btRestore", QT_TR_NOOP("Gerät wiederherstellen..."), widgets::Glyph::Restore, 317,
       &TfrmMain::btRestoreClick},
      {"btLibrary", QT_TR_NOOP("Bibliothek"), widgets::Glyph::Library, 348, &TfrmMain::btLibraryClick},
      {"btKeep", QT_TR_NOOP("In Bibliothek"), widgets::Glyph::Keep, 371, &TfrmMain::btKeepClick},
      {"btMonitor", QT_TR_NOOP("MIDI-Monitor"), widgets::Glyph::Monitor, 402, &TfrmMain::btMonitorClick},
      {"btGuide", QT_TR_NOOP("Hilfe"), widgets::Glyph::Guide, 466, &TfrmMain::btGuideClick},
      {"btHelp", QT_TR_NOOP("Help / Info"), widgets::Glyph::Help, 489, &TfrmMain::btHelpClick},
  };
  for (const Tool& tool : tools) {
    QToolButton* button = widgets::ToolbarButton(toolbar, tool.name, tr(tool.hint), tool.glyph, tool.x);
    // The handler is copied into each lambda, so every button keeps its own handler after the loop
    // moves on.
    connect(button, &QToolButton::clicked, this, Guarded([this, h = tool.handler] { (this->*h)(); }));
  }
  // Kept so that HistoryChanged can enable these buttons and name the step in their tooltips.
  btUndo_ = toolbar->findChild<QToolButton*>("btUndo");
  btRedo_ = toolbar->findChild<QToolButton*>("btRedo");
  // btCompare_ does not exist yet at this point, which is why HistoryChanged tests it before use.
  HistoryChanged();

  // Keys for the frequent actions, named in the buttons' tooltips.
  struct Key {
    const char* button;  // whose tooltip names the key; nullptr for none
    QKeySequence key;
    void (TfrmMain::*handler)();
  };
  // Entries with a null button have no tooltip to name their key: Ctrl+R runs Again, and
  // Ctrl+PageDown and Ctrl+PageUp step through the parts.
  const Key keys[] = {
      {"btOpen", QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmMain::btOpenClick},
      {"btSave", QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmMain::btSaveClick},
      {"btSystem", QKeySequence(Qt::CTRL | Qt::Key_1), &TfrmMain::btSystemClick},
      {"btEffekt", QKeySequence(Qt::CTRL | Qt::Key_2), &TfrmMain::btEffektClick},
      {"btMixer", QKeySequence(Qt::CTRL | Qt::Key_3), &TfrmMain::btMixerClick},
      {"btRnd", QKeySequence(Qt::CTRL | Qt::Key_4), &TfrmMain::btRndClick},
      {"btFreePad", QKeySequence(Qt::CTRL | Qt::Key_5), &TfrmMain::btFreePadClick},
      {"btMidi", QKeySequence(Qt::CTRL | Qt::Key_6), &TfrmMain::btMidiClick},
      {"btHistory", QKeySequence(Qt::CTRL | Qt::Key_7), &TfrmMain::btHistoryClick},
      {"btMonitor", QKeySequence(Qt::CTRL | Qt::Key_M), &TfrmMain::btMonitorClick},
      {"btGetSound", QKeySequence(Qt::Key_F5), &TfrmMain::btGetSoundClick},
      {nullptr, QKeySequence(Qt::CTRL | Qt::Key_R), &TfrmMain::Again},
      {"btLibrary", QKeySequence(Qt::CTRL | Qt::Key_L), &TfrmMain::btLibraryClick},
      {nullptr, QKeySequence(Qt::CTRL | Qt::Key_PageDown), &TfrmMain::SelectNextPart},
      {nullptr, QKeySequence(Qt::CTRL | Qt::Key_PageUp), &TfrmMain::SelectPreviousPart},
  };
  for (const Key& k : keys) {
    auto* shortcut = new QShortcut(k.key, this);
    // WindowShortcut: these keys act only while this window is the active one.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, Guarded([this, h = k.handler] { (this->*h)(); }));
    // NativeText writes the key the way the platform shows it, for example Ctrl+O on Windows and
    // Linux.
    if (k.button) keyTips_.emplace_back(k.button, k.key.toString(QKeySequence::NativeText));
  }
}

void TfrmMain::AddKeyTips() {
  for (const auto& [button, key] : keyTips_) {
    // A button that is not found is skipped without a word.
    if (auto* widget = findChild<QAbstractButton*>(button)) widget->setToolTip(widget->toolTip() + " (" + key + ")");
  }
}

// Wraps around 1..5. Example: from Bass, 5 % 5 + 1 = 1 (Kick); from Kick, 1 % 5 + 1 = 2.
void TfrmMain::SelectNextPart() { SelectPart(state_.CurrentPart % kPartCount + 1); }

// Example: from Kick, (1 + 5 - 2) % 5 + 1 = 5 (Bass); from Snare, (2 + 5 - 2) % 5 + 1 = 1.
void TfrmMain::SelectPreviousPart() { SelectPart((state_.CurrentPart + kPartCount - 2) % kPartCount + 1); }

void TfrmMain::BuildPartRow(QWidget* panMain) {
  for (int part = kKick; part <= kBass; ++part) {
    const PartButton& b = kPartButtons[part - 1];
    QPushButton* button = FlatButton(panMain, b.name, tr(b.caption), tr(b.hint), QRect(b.x, 64, 49, 17));
    button->setCheckable(true);
    // Kick starts checked, matching the CurrentPart that InitDeviceState sets.
    button->setChecked(part == kKick);
    connect(button, &QPushButton::clicked, this, Guarded([this, part] { SelectPart(part); }));
    partButtons_[static_cast<std::size_t>(part - 1)] = button;
  }
  widgets::ExclusiveGroup(this, {partButtons_[0], partButtons_[1], partButtons_[2], partButtons_[3], partButtons_[4]});
  btSet_ = FlatButton(panMain, "btSet", tr("SET"), tr("PercSet editieren"), QRect(212, 64, 49, 17));
  // Stays disabled until SetPartAvailability turns it on for Percussion.
  btSet_->setEnabled(false);
  connect(btSet_, &QPushButton::clicked, this, Guarded([this] { btSetClick(); }));
  btCompare_ = FlatButton(panMain, "btCompare", tr("Vergleichen"), tr("Vergleichen"), QRect(362, 64, 79, 17));
  btCompare_->setCheckable(true);
  // Stays disabled until UpdateCompareButton finds that the record differs from the reference.
  btCompare_->setEnabled(false);
  connect(btCompare_, &QPushButton::clicked, this, Guarded([this](bool pressed) { btCompareClick(pressed); }));
  btGetSound_ =
      FlatButton(panMain, "btGetSound", tr("GET TEMP"), tr("Temporären Sound anfordern"), QRect(448, 64, 73, 17));
  connect(btGetSound_, &QPushButton::clicked, this, Guarded([this] { btGetSoundClick(); }));
}

void TfrmMain::BuildSoundPanel(QWidget* panMain) {
  auto* panSounds = widgets::FlatPanel(panMain, "panSounds", QRect(8, 88, 513, 361));
  panSounds_ = panSounds;
  // The note buttons sit on the panel but belong to the window: they stay usable while compare
  // locks the panel's controls.
  const QPoint onPanel = panSounds->pos();
  auto group = [&](const char* name, const QString& title, const QRect& geometry) {
    auto* box = new QGroupBox(title, panSounds);
    Name(box, name, title);
    box->setGeometry(geometry);
    return box;
  };
  QGroupBox* grbADSR = group("grbADSR", tr("A D S R"), QRect(160, 6, 129, 179));
  grbLFO_ = group("grbLFO", tr("L F O"), QRect(296, 6, 201, 179));
  QGroupBox* grbMix = group("grbMix", tr("M I X E R"), QRect(160, 192, 129, 163));
  QGroupBox* grbFilter = group("grbFilter", tr("F I L T E R"), QRect(296, 192, 201, 121));
  grbFiltertyp_ = group("grbFiltertyp", tr("F I L T E R - T Y P"), QRect(296, 320, 201, 35));
  // Sounds goes to the panel itself, and so would any area that is not listed.
  auto parentOf = [&](Area area) -> QWidget* {
    switch (area) {
      case Area::ADSR: return grbADSR;
      case Area::LFO: return grbLFO_;
      case Area::Mix: return grbMix;
      case Area::Filter: return grbFilter;
      case Area::Sounds: break;
    }
    return panSounds;
  };

  QLabel* lblSound = Caption(panSounds, "lblSound", tr("Wave"), QRect(8, 8, 145, 16));
  cmbSound_ = new QComboBox(panSounds);
  Name(cmbSound_, "cmbSound", tr("Wave"));
  // On Linux a list field's accessible name is its text; the caption reaches it as its label.
  lblSound->setBuddy(cmbSound_);
  // Only the list's entries: typed text would show a wave the device does not play.
  cmbSound_->setEditable(false);
  cmbSound_->setGeometry(8, 24, 145, 20);
  // activated fires only on the user's choice, not on setCurrentIndex in ShowWave, so a refresh
  // never sends the wave.
  connect(cmbSound_, &QComboBox::activated, this, Guarded([this](int index) {
            // A wave number is one data byte.
            if (index < 0 || index > 127) return;
            SendSoundParameter(kWaveWire, kWaveRecordByte, static_cast<std::uint8_t>(index));
          }));

  // The slider family: one mechanism for every row of the parameter table.
  for (const SliderPlace& place : kPlaces) {
    // Dereferenced without a check, so each kPlaces name must be in kSoundSliders.
    const SoundSlider& row = *FindSoundSlider(place.control);
    QWidget* parent = parentOf(place.area);
    auto* slider = new TSlider(row.vertical ? Qt::Vertical : Qt::Horizontal, parent);
    Name(slider, QText(row.control), TableText(row.caption));
    slider->setGeometry(place.slider);
    slider->SetRange(row.min, row.max);
    // Filter drive starts at 27, panning at 64, vertical sliders at position 127 (value 0) and the
    // rest at 0.
    slider->SetPosition(row.InitialPosition());
    slider->SetReversed(row.vertical);  // 127 - position, the value its label shows
    // row refers into the constexpr table, which has static storage, so capturing it by reference
    // stays valid for the window's lifetime.
    slider->OnChange = [this, &row](int position) { RunGuarded([&] { SliderChanged(row, position); }); };
    const bool bold = place.area == Area::ADSR;
    QLabel* caption = Caption(parent, CaptionName(row.control), TableText(row.caption), place.caption,
                              place.area == Area::ADSR || place.area == Area::Mix ? Qt::AlignCenter
                                                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    if (bold) widgets::Bold(caption);
    caption->setBuddy(slider);  // labels the slider for assistive technology
    QLabel* value = widgets::ValueLabel(parent, QText(row.label), TableText(row.caption),
                                        row.rule == LabelRule::Panning ? "CEN" : "0", place.label);
    // The maps key on the table's string_view, which points at static text and so can safely be
    // kept as a key.
    sliders_[row.control] = slider;
    valueLabels_[row.control] = value;
    captions_[row.control] = caption;
    // The entry takes the text for a position from LabelText, the same text the label shows while
    // the slider is dragged.
    widgets::AttachValueEntry(value, slider, [&row](int p) { return QString::fromStdString(row.LabelText(p)); });
  }

  // VCA gate and filter type: a radio button the user turns on sends once; a refresh sets them
  // quietly.
  auto radio = [&](QWidget* parent, const SoundChoice& choice, std::size_t index, const QRect& geometry) {
    auto* button = new QRadioButton(TableText(choice.captions[index]), parent);
    Name(button, QText(choice.controls[index]), TableText(choice.captions[index]));
    button->setGeometry(geometry);
    return button;
  };
  // On (index 1) is placed above Off (index 0). The index is the value sent.
  vcaGate_[1] = radio(panSounds, kVcaGate, 1, QRect(8, 248, 145, 17));
  vcaGate_[0] = radio(panSounds, kVcaGate, 0, QRect(8, 272, 145, 17));
  vcaGateGroup_ = widgets::ExclusiveGroup(this, {vcaGate_[0], vcaGate_[1]});
  // Checked before onSelected connects below, so this starting state sends nothing.
  vcaGate_[0]->setChecked(true);
  for (std::size_t i = 0; i < 3; ++i) {
    filterType_[i] = radio(grbFiltertyp_, kFilterType, i, QRect(8 + 64 * static_cast<int>(i), 14, 60, 17));
  }
  filterTypeGroup_ = widgets::ExclusiveGroup(this, {filterType_[0], filterType_[1], filterType_[2]});
  filterType_[0]->setChecked(true);
  // Disabled until SetPartAvailability turns it on for Bass.
  grbFiltertyp_->setEnabled(false);
  auto onSelected = [this](QRadioButton* button, const SoundChoice& choice, std::uint8_t value) {
    // Only the button turning on sends. The button turning off in the same change also emits
    // toggled, with false.
    connect(button, &QRadioButton::toggled, this, Guarded([this, &choice, value](bool checked) {
              if (checked) SendSoundParameter(choice.wire, choice.recordByte, value);
            }));
  };
  for (std::uint8_t v = 0; v < 2; ++v) onSelected(vcaGate_[v], kVcaGate, v);
  for (std::uint8_t v = 0; v < 3; ++v) onSelected(filterType_[v], kFilterType, v);

  // LFO wave: five exclusive glyph buttons sharing one handler, their tag the value.
  lfoButtons_ = new QButtonGroup(this);
  const widgets::Glyph glyphs[] = {widgets::Glyph::Sine, widgets::Glyph::UpSaw, widgets::Glyph::DownSaw,
                                   widgets::Glyph::Square, widgets::Glyph::RandomWave};
  for (int tag = 0; tag < 5; ++tag) {
    auto* button = new QToolButton(grbLFO_);
    Name(button, QText(kLfoWave.controls[static_cast<std::size_t>(tag)]),
         TableText(kLfoWave.captions[static_cast<std::size_t>(tag)]));
    button->setIcon(widgets::MakeGlyph(glyphs[tag]));
    button->setCheckable(true);
    button->setGeometry(8, 16 + 32 * tag, 25, 25);
    // The id is the LFO wave value, so idClicked's argument goes straight onto the wire.
    lfoButtons_->addButton(button, tag);
  }
  // setChecked does not emit idClicked, so this starting state sends nothing.
  lfoButtons_->button(0)->setChecked(true);
  connect(lfoButtons_, &QButtonGroup::idClicked, this, Guarded([this](int tag) {  // LFOWave
            SendSoundParameter(kLfoWave.wire, kLfoWave.recordByte, static_cast<std::uint8_t>(tag));
          }));

  btPlayNote_ = FlatButton(panMain, "btPlayNote", tr("Play Note"), tr("Note spielen"),
                           QRect(8, 336, 57, 17).translated(onPanel));
  btStopNote_ = FlatButton(panMain, "btStopNote", tr("Stop Note"), tr("Note stoppen"),
                           QRect(96, 336, 57, 17).translated(onPanel));
  for (QPushButton* b : {btPlayNote_, btStopNote_}) b->setCheckable(true);
  widgets::ExclusiveGroup(this, {btPlayNote_, btStopNote_});
  btStopNote_->setChecked(true);
  connect(btPlayNote_, &QPushButton::clicked, this, Guarded([this] { btPlayNoteClick(); }));
  connect(btStopNote_, &QPushButton::clicked, this, Guarded([this] { btStopNoteClick(); }));
  QPushButton* allOff = FlatButton(panMain, "btAllNotesOff", tr("Alle Noten aus"), tr("Alle Noten aus (Esc)"),
                                   QRect(8, 312, 145, 17).translated(onPanel));
  connect(allOff, &QPushButton::clicked, this, Guarded([this] { btAllNotesOffClick(); }));
  // Escape silences every note from anywhere in this window, as the button's hint says.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, Guarded([this] { btAllNotesOffClick(); }));

  // Glide starts disabled because Kick, the starting part, has no glide.
  for (QWidget* w : {static_cast<QWidget*>(sliders_["slbGlideTime"]), static_cast<QWidget*>(captions_["slbGlideTime"]),
                     static_cast<QWidget*>(valueLabels_["slbGlideTime"])}) {
    w->setEnabled(false);
  }
}

void TfrmMain::SendSoundParameter(std::uint8_t wire, std::uint8_t recordByte, std::uint8_t value) {
  // Every edit made with this window's controls ends up here and is always addressed to the
  // current part.
  edits_.SetSoundParameter(state_.CurrentPart, wire, recordByte, value);
}

void TfrmMain::SliderChanged(const SoundSlider& row, int position) {
  // Example: a vertical attack slider at position 100 sends 27, and its label reads 27.
  SendSoundParameter(row.wire, row.recordByte, row.ValueFromPosition(position));
  valueLabels_.at(row.control)->setText(QString::fromStdString(row.LabelText(position)));
}

void TfrmMain::ShowSlider(const SoundSlider& row, std::uint8_t value) {
  TSlider* slider = sliders_.at(row.control);
  // The label is built from the position the slider actually took, not from value, so the label
  // always matches the slider.
  slider->SetPosition(row.vertical ? 127 - value : value);
  valueLabels_.at(row.control)->setText(QString::fromStdString(row.LabelText(slider->Position())));
}

void TfrmMain::SetPartAvailability(int part) {
  // part - 1 indexes kAvailability, so part must lie in 1..kPartCount.
  const PartControls& controls = kAvailability[part - 1];
  auto enable = [this](std::string_view control, bool on) {
    sliders_.at(control)->setEnabled(on);
    valueLabels_.at(control)->setEnabled(on);
    captions_.at(control)->setEnabled(on);
  };
  enable("slbTune", controls.tune);
  enable("slbGlideTime", controls.glide);
  grbFiltertyp_->setEnabled(controls.filterType);
  btSet_->setEnabled(controls.set);
  // Sustain and release are switched per part only while the first capability flag is not '1'.
  // Otherwise they keep whatever state they already had.
  if (state_.CapabilityFlags[0] != '1') {
    enable("slbSustain", controls.sustainRelease);
    enable("slbRelease", controls.sustainRelease);
  }
}

void TfrmMain::FillWaveField(int part) {
  cmbSound_->clear();
  cmbSound_->clearEditText();
  // Lines are added in list order, so an index in the field is the wave number that ShowWave
  // selects.
  for (const std::string& line : state_.WaveLists[static_cast<std::size_t>(part - 1)]) {
    cmbSound_->addItem(QString::fromStdString(line));
  }
}

void TfrmMain::SelectPart(int part) {
  // Ends any compare first, so the device is back on the old part's current record before the
  // switch.
  ReleaseCompare();
  // The note sounding goes out with the part it was played on.
  if (notes_.Sounding(TestNotes::Voice::Main)) {
    notes_.End(TestNotes::Voice::Main);
    btStopNote_->setChecked(true);
  }
  // PartChanged is emitted only on a real change. Selecting the current part again still refreshes
  // the panel.
  const bool changed = state_.CurrentPart != part;
  state_.CurrentPart = static_cast<std::uint8_t>(part);
  if (changed) emit PartChanged(part);
  partButtons_[static_cast<std::size_t>(part - 1)]->setChecked(true);
  SetPartAvailability(part);
  // A part's list is read only when it is empty: the first time the part is shown, or after
  // InitDeviceState cleared the lists.
  if (state_.WaveLists[static_cast<std::size_t>(part - 1)].empty()) LoadWaveList(part);
  FillWaveField(part);
  if (part == kPercussion) ShowWave(state_.PartRecord(kPercussion)[kWaveRecordByte]);
  RefreshSoundPanel();
}

void TfrmMain::LoadWaveList(int part) {
  // The capability flags are passed along, so the list that is read can depend on them.
  state_.WaveLists[static_cast<std::size_t>(part - 1)] = ReadWaveList(part, state_.CapabilityFlags);
}

void TfrmMain::ShowWaveList(int part) {
  FillWaveField(part);
  // The wave the part's record holds, not merely the first: the field shows what the device plays.
  ShowWave(state_.PartRecord(part)[kWaveRecordByte]);
}

void TfrmMain::ShowWave(int wave) {
  // A wave the list has no name for is shown by its number, as the perc set window shows such an
  // instrument: never an empty field for a wave the device plays.
  cmbSound_->setPlaceholderText(tr("Nr. %1").arg(wave));
  // Example: wave 40 in a 30-entry list sets index -1, so the field shows the placeholder Nr. 40.
  // A wave inside the list selects its name.
  cmbSound_->setCurrentIndex(wave < cmbSound_->count() ? wave : -1);
}

void TfrmMain::ShowRomVersion(const std::string& text) { statusBar_->SetPanelText(2, QString::fromStdString(text)); }

void TfrmMain::PressLfoButton(int tag) {
  // tag is the record's LFO byte. A value with no button, for example 7, leaves all five
  // unchecked.
  if (QAbstractButton* button = lfoButtons_->button(tag)) {
    button->setChecked(true);
    return;
  }
  widgets::CheckNone(lfoButtons_);
}

void TfrmMain::RefreshSoundPanel() {
  // What refreshes the panel has just put the part's sound on the device: compare is over.
  if (comparing_) {
    comparing_ = false;
    btCompare_->setChecked(false);
    panSounds_->setEnabled(true);
  }
  // The work copy restarts from the current record on each refresh.
  state_.SoundWorkCopy = state_.CurrentRecord();
  ShowRecord(state_.SoundWorkCopy);
  UpdateCompareButton();
}

void TfrmMain::ShowRecord(const SoundPartRecord& record) {
  ShowWave(record[kWaveRecordByte]);
  // Sliders are set in kRefreshOrder, each from its row's recordByte.
  for (std::string_view control : kRefreshOrder) {
    const SoundSlider& row = *FindSoundSlider(control);
    ShowSlider(row, record[row.recordByte]);
  }
  // Showing a sound never writes to the device: the buttons are set as quietly as the sliders.
  if (state_.CurrentPart == kBass && state_.CapabilityFlags[1] == '0') {
    const int type = record[kFilterType.recordByte];
    // Values 0..2 select LP24, LP12 and HP12, in kFilterType order.
    if (type <= 2) {
      CheckQuietly(filterType_[static_cast<std::size_t>(type)]);
    } else {
      CheckNoneQuietly(filterTypeGroup_);  // no such type: none is shown
    }
  }
  // Any value other than 1 shows as Off, including values that are out of range.
  CheckQuietly(vcaGate_[record[kVcaGate.recordByte] == 1 ? 1 : 0]);
  PressLfoButton(record[kLfoWave.recordByte]);
  update();
}

void TfrmMain::SetLfoGroupEnabled(bool enabled) {
  for (QWidget* child : grbLFO_->findChildren<QWidget*>()) child->setEnabled(enabled);
  grbLFO_->setEnabled(enabled);
}

void TfrmMain::btSaveClick() {
  const int part = state_.CurrentPart;
  // The title starts with the untranslated part name, for example KICK Sound Speichern.
  const QString fileName =
      fileDialogs_.AskSave(tr("%1 Sound Speichern").arg(kPartTitles[part - 1]), FileKind::DzrOrSyx);
  // An empty name ends the action here, and nothing is written.
  if (fileName.isEmpty()) return;
  // The file name decides the format: a syx file or the editor's own sound file, both written from
  // the part's record in state_.
  if (IsSyxFile(fileName)) {
    backup::WriteSoundSyxFile(state_, fileName.toStdString(), part);
  } else {
    WriteSoundFile(state_, fileName.toStdString(), part);
  }
  // The saved record becomes the part's compare reference, and UpdateCompareButton then compares
  // against it.
  edits_.SetReference(part, state_.PartRecord(part));
  UpdateCompareButton();
  // OnKeep is optional. When set, it receives the saved sound together with its file name in the
  // file system's encoding.
  if (OnKeep) OnKeep(library::FromFile(library::SoundItem(part, state_.PartRecord(part)), QFile::encodeName(fileName).toStdString()));
}

void TfrmMain::btOpenClick() {
  const int part = state_.CurrentPart;
  const QString fileName =
      fileDialogs_.AskOpen(tr("%1 Sound öffnen...").arg(kPartTitles[part - 1]), FileKind::DzrOrSyx);
  if (fileName.isEmpty()) return;
  ReleaseCompare();
  // The readers write into the part's record in state_, so the old record is kept in order to put
  // it back.
  const SoundPartRecord before = state_.PartRecord(part);
  const std::optional<std::string> refusal = IsSyxFile(fileName)
                                                 ? backup::ReadSoundSyxFile(state_, fileName.toStdString(), part)
                                                 : ReadSoundFile(state_, fileName.toStdString(), part);
  // A returned text is the reason the file was refused. It is shown, and nothing is sent.
  if (refusal) {
    ShowError(QString::fromStdString(*refusal));
    return;
  }
  const SoundPartRecord loaded = state_.PartRecord(part);
  state_.PartRecord(part) = before;
  // The loaded sound reaches the device only through this one block write, and is the part's
  // sound only once it went out: a device that is gone keeps the editor on what it still plays.
  edits_.SetSoundRecord(part, loaded, EditCause::FileLoad);
  RefreshSoundPanel();
  if (OnKeep) OnKeep(library::FromFile(library::SoundItem(part, loaded), QFile::encodeName(fileName).toStdString()));
}

void TfrmMain::btGetSoundClick() {
  ReleaseCompare();
  // Set before the request goes out, so the sound reply is expected by the time it can arrive.
  state_.ExpectedReply = kReplySound;
  protocol_.SendRequest(SoundRequestPayload(state_.CurrentPart));
}

void TfrmMain::btSetClick() {
  ReleaseCompare();
  // The perc set window starts on the set that Percussion's record holds.
  state_.ChosenPercSet = state_.PartRecord(kPercussion)[kWaveRecordByte];
  windows_.ShowWindow(Window::PercSet);  // modal; it may change ChosenPercSet
  // Sent for Percussion with whatever set ChosenPercSet holds once the window returns.
  edits_.SetSoundParameter(kPercussion, kWaveWire, kWaveRecordByte, state_.ChosenPercSet);
  ShowWave(state_.ChosenPercSet);
}

void TfrmMain::btPlayNoteClick() { notes_.Play(TestNotes::Voice::Main, PartNote(state_.CurrentPart)); }

void TfrmMain::PlayTestNote() {
  btPlayNoteClick();
  // Checks Play Note, so the button pair shows a sounding note when a caller other than the button
  // started it.
  btPlayNote_->setChecked(true);
}

void TfrmMain::btStopNoteClick() { notes_.Stop(TestNotes::Voice::Main, PartNote(state_.CurrentPart)); }

void TfrmMain::btAllNotesOffClick() {
  notes_.AllOff();
  // Checks Stop Note, so the exclusive pair no longer shows a sounding note.
  btStopNote_->setChecked(true);
}

void TfrmMain::UpdateMixerGroup() {
  // Only the four mixer sliders are shown again, from the current record.
  const SoundPartRecord& record = state_.CurrentRecord();
  for (std::string_view control : {"slbMixLevel", "slbFX1Send", "slbFX2Send", "slbMixPan"}) {
    const SoundSlider& row = *FindSoundSlider(control);
    ShowSlider(row, record[row.recordByte]);
  }
}

void TfrmMain::btMidiClick() {
  // Listeners are told before the ports close. The ports are closed before the setup window opens.
  emit MidiSetupOpening();
  ClosePorts();
  {
    // The dialog is destroyed at the end of this block, before the status bar shows the port names
    // held in state_.
    TfrmMidi setup(*this);
    setup.CentreOn(this);
    setup.exec();
  }
  statusBar_->SetPanelText(0, QString::fromStdString(state_.MidiInName));
  statusBar_->SetPanelText(1, QString::fromStdString(state_.MidiOutName));
  statusBar_->SetPanelText(2, QString::fromStdString("RomVers: " + state_.RomVersion));
  // linkWatch_ is null until WatchLink has run, hence the check.
  if (linkWatch_) linkWatch_->PortsChosen();
}

void TfrmMain::btHelpClick() { windows_.ShowWindow(Window::Info); }
void TfrmMain::btGuideClick() { windows_.ShowWindow(Window::Help); }

void TfrmMain::btMonitorClick() { windows_.ShowWindow(Window::Monitor); }

void TfrmMain::btSystemClick() { windows_.ShowWindow(Window::System); }

void TfrmMain::btLibraryClick() { windows_.ShowWindow(Window::Library); }

void TfrmMain::btKeepClick() {
  const int part = state_.CurrentPart;
  if (OnKeep) {
    // Keeps the current part's record in the library, with the current time and the part's name.
    // Nothing happens without an OnKeep handler.
    OnKeep(library::FromEditor(library::SoundItem(part, state_.PartRecord(part)), QDateTime::currentDateTime(),
                               library::PartText(part)));
  }
}

// Sends the whole record for part, then shows it, switching to that part first if needed.
void TfrmMain::TakeSound(int part, const SoundPartRecord& record, EditCause cause) {
  ReleaseCompare();
  edits_.SetSoundRecord(part, record, cause);
  // SelectPart ends in RefreshSoundPanel, so either branch refreshes the panel once.
  if (state_.CurrentPart != part) {
    SelectPart(part);
  } else {
    RefreshSoundPanel();
  }
}

void TfrmMain::btEffektClick() { windows_.ShowWindow(Window::Effect); }

void TfrmMain::btUndoClick() {
  // Compare is released first, so the device is back on the current record before the history
  // step.
  ReleaseCompare();
  edits_.Undo();
}

void TfrmMain::btRedoClick() {
  ReleaseCompare();
  edits_.Redo();
}

void TfrmMain::btHistoryClick() { windows_.ShowWindow(Window::History); }

void TfrmMain::btBackupClick() {
  ReleaseCompare();
  windows_.BackupDevice();
}

void TfrmMain::btRestoreClick() {
  ReleaseCompare();
  windows_.RestoreDevice();
}

void TfrmMain::GoToHistory(std::size_t index) {
  ReleaseCompare();
  edits_.GoTo(index);
}

// Pressing plays the part's reference through Audition and shows it with the panel locked.
// Releasing returns to the current record.
void TfrmMain::btCompareClick(bool pressed) {
  if (!pressed) {
    ReleaseCompare();
    return;
  }
  const int part = state_.CurrentPart;
  // If the audition throws, the button is unchecked again and the exception goes on, so compare
  // never looks active without having started.
  try {
    edits_.Audition(part, edits_.Reference(part));
  } catch (...) {
    btCompare_->setChecked(false);
    throw;
  }
  comparing_ = true;
  // Only the controls show the reference. The records in state_ keep the current sound.
  ShowRecord(edits_.Reference(part));
  panSounds_->setEnabled(false);
}

void TfrmMain::ReleaseCompare() {
  // Does nothing outside compare, so any action can call it first.
  if (!comparing_) return;
  // The current record is auditioned again before the controls show it.
  edits_.Audition(state_.CurrentPart, state_.CurrentRecord());
  comparing_ = false;
  btCompare_->setChecked(false);
  panSounds_->setEnabled(true);
  ShowRecord(state_.CurrentRecord());
  UpdateCompareButton();
}

void TfrmMain::UpdateCompareButton() {
  const SoundPartRecord& reference = edits_.Reference(state_.CurrentPart);
  const SoundPartRecord& record = state_.CurrentRecord();
  // Byte 0 only says which part a saved file was: not part of the sound.
  const bool differs = !std::equal(reference.begin() + 1, reference.end(), record.begin() + 1);
  // Stays enabled during compare, so the user can release it.
  btCompare_->setEnabled(comparing_ || differs);
}

void TfrmMain::HistoryChanged() {
  const History& history = edits_.history();
  auto describe = [this](QToolButton* button, const QString& caption, const HistoryEntry* entry) {
    button->setEnabled(entry != nullptr);
    const QString tip = entry ? caption + ": " + QString::fromStdString(EntryName(*entry, historyLists_)) : caption;
    button->setToolTip(tip);
    button->setAccessibleDescription(tip);
  };
  // Undo names the entry just before the history index, and redo names the entry at the index. A
  // null entry disables the button and leaves the bare caption.
  describe(btUndo_, tr("Rückgängig"), history.CanUndo() ? &history.At(history.Index() - 1) : nullptr);
  describe(btRedo_, tr("Wiederholen"), history.CanRedo() ? &history.At(history.Index()) : nullptr);
  // btCompare_ is still null during the first call, which BuildToolbar makes.
  if (btCompare_) UpdateCompareButton();
}

void TfrmMain::btMixerClick() {
  ReleaseCompare();
  windows_.ShowWindow(Window::Mixer);  // modal
  // The modal mixer window has closed by this point, so the group shows what it changed.
  UpdateMixerGroup();
}

void TfrmMain::btRndClick() {
  ReleaseCompare();
  state_.SoundWorkCopy = state_.CurrentRecord();
  windows_.ShowWindow(Window::RndSound);
}

void TfrmMain::btFreePadClick() {
  state_.SoundWorkCopy = state_.CurrentRecord();
  windows_.ShowWindow(Window::Pad);
}

void TfrmMain::InitDeviceState() {
  // Starting values before any reply from the device: both capability flags '0' and an unknown ROM
  // version.
  state_.CapabilityFlags = "00";
  state_.RomVersion = "?.???";
  // The values come back in the order asked for: MidiIn, MidiOut, SendPause, AutoSync.
  SettingsFile::ReadResult settings = settings_.ReadSettings({"MidiIn", "MidiOut", "SendPause", "AutoSync"});
  // Values read again where they are used, and refused there without a word: said here, once.
  for (const std::string& problem : {SendPauseSetting(settings.values[2]).problem, AutoSyncSetting(settings.values[3]).problem}) {
    if (!problem.empty()) settings.problems.push_back(problem);
  }
  // An empty setting becomes kNoPort, and OpenPorts skips that port.
  state_.MidiInName = settings.values[0].empty() ? kNoPort : settings.values[0];
  state_.MidiOutName = settings.values[1].empty() ? kNoPort : settings.values[1];
  state_.InputDeviceNames.clear();
  state_.OutputDeviceNames.clear();
  statusBar_->SetPanelText(0, QString::fromStdString(state_.MidiInName));
  statusBar_->SetPanelText(1, QString::fromStdString(state_.MidiOutName));
  statusBar_->SetPanelText(2, QString::fromStdString("RomVers: " + state_.RomVersion));
  for (auto& list : state_.WaveLists) list.clear();
  state_.CurrentPart = kKick;
  sliders_.at("slbGlideTime")->setEnabled(false);
  // Every part's kPanByte starts at 64, which PanningText shows as CEN.
  for (int part = kKick; part <= kBass; ++part) state_.PartRecord(part)[kPanByte] = 64;
  // Said once, and the start goes on with "None" for what could not be read.
  if (!settings.problems.empty()) {
    std::string text;
    // Problems are joined with newlines, with none before the first.
    for (const std::string& problem : settings.problems) text += (text.empty() ? "" : "\n") + problem;
    ShowError(QString::fromStdString(text));
  }
}

void TfrmMain::OpenPorts() {
  // Each port on its own: an output that cannot be had keeps the input from nothing. Every
  // failure is told, together in one box.
  std::exception_ptr first;
  std::string told;
  int failed = 0;
  // attempt runs one opener and records its failure, so a failed port cannot stop the other one.
  auto attempt = [&](const std::function<void()>& open) {
    try {
      open();
    } catch (const std::exception& error) {
      // The box ends the last text by its rule; an earlier one ends the same way here.
      told = first ? ErrorBoxText(told) + "\n" + error.what() : error.what();
      // first keeps the earliest exception, so a single failure can be rethrown unchanged.
      first = first ? first : std::current_exception();
      ++failed;
    }
  };
  if (state_.MidiOutName != kNoPort) {
    attempt([this] {
      midiOutput_->SetProductName(state_.MidiOutName);
      midiOutput_->OpenPort();
    });
    // Looked for again and again, as a port whose device went away, until it is there.
    if (!midiOutput_->IsOpen()) midiOutput_->AwaitDevice(state_.MidiOutName);
  }
  if (state_.MidiInName != kNoPort) {
    attempt([this] {
      midiInput_->SetProductName(state_.MidiInName);
      midiInput_->OpenPort();
      midiInput_->StartPort();
    });
    if (!midiInput_->IsOpen()) midiInput_->AwaitDevice(state_.MidiInName);
  }
  // Emitted even when a port failed, before any error is raised.
  emit PortsOpened();
  if (failed == 1) std::rethrow_exception(first);  // as the port raised it
  // Example: if both ports fail, one runtime_error is thrown whose text holds both messages.
  if (failed > 1) throw std::runtime_error(told);
}

void TfrmMain::ClosePorts() {
  midiOutput_->ClosePort();
  midiInput_->ClosePort();
}

// Starts everything at once. An exception anywhere in the guarded block skips the steps after it.
void TfrmMain::FormCreate() {
  // WatchLink comes first, so the identity request already reports to linkWatch_.
  WatchLink();
  RunGuarded([this] {
    InitDeviceState();
    OpenPorts();
    protocol_.RequestIdentity();
  });
}

// Same steps as FormCreate, but the ports open only after the window is first painted, and not at
// all if InitDeviceState failed.
void TfrmMain::FormCreateAfterFirstPaint() {
  WatchLink();
  if (!RunGuarded([this] { InitDeviceState(); })) return;
  RunAfterFirstPaint(*this, [this] {
    RunGuarded([this] {
      OpenPorts();
      protocol_.RequestIdentity();
    });
  });
}

void TfrmMain::ReplyTaken() {
  if (linkWatch_) linkWatch_->ReplyArrived();
}

void TfrmMain::WatchLink() {
  // Runs once, since both start paths call it.
  if (linkWatch_) return;
  // The fourth panel, which nothing else writes, takes the rest of the bar for the link's line.
  constexpr int kLinkPanel = 3;
  auto* panel = statusBar_->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(kLinkPanel));
  // The link panel takes what the first three panels' minimum widths and spacings leave of the
  // bar, but never less than its own minimum width.
  int rest = statusBar_->width();
  for (int i = 0; i < kLinkPanel; ++i) {
    rest -= statusBar_->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->minimumWidth() +
            statusBar_->layout()->spacing();
  }
  panel->setFixedWidth(std::max(panel->minimumWidth(), rest));
  // The callback receives each new link text. When a text ends in the lost suffix, the device name
  // before the suffix is elided so the suffix always shows.
  linkWatch_ = std::make_unique<LinkWatch>(*midiOutput_, *midiInput_, [this, panel](const std::string& text) {
    // A long device name gives way, so that what happened stays readable; the whole text is the
    // panel's tooltip and accessible name.
    const QString whole = QString::fromStdString(text);
    QString shown = whole;
    const QString suffix = QString::fromStdString(Tr("dazur", kLinkLostSuffix));
    if (whole.endsWith(suffix)) {
      const QFontMetrics metrics(panel->font());
      // The room is the panel's inner width less its margin on both sides and 4 more pixels. The
      // suffix's width is taken off before the name is elided.
      const int room = panel->contentsRect().width() - 2 * panel->margin() - 4;
      const QString name = whole.left(whole.size() - suffix.size());
      shown = metrics.elidedText(name, Qt::ElideRight, std::max(0, room - metrics.horizontalAdvance(suffix))) + suffix;
    }
    statusBar_->SetPanelText(kLinkPanel, shown);
    panel->setAccessibleName(whole);
    panel->setToolTip(whole);
  });
  // Set after linkWatch_ has been created, since both callbacks use it.
  protocol_.OnRequestSent = [this] { linkWatch_->RequestSent(); };
  protocol_.OnRequestNotSent = [this] { linkWatch_->RequestNotSent(); };
  // Back on the device: ask who it is, as after a start.
  linkWatch_->OnReconnected = [this](bool firstTime) {
    emit LinkBack(firstTime);
    // The identity request is guarded on its own, after LinkBack has already been emitted to
    // listeners.
    RunGuarded([this] { protocol_.RequestIdentity(); });
  };
}

}  // namespace dazur
