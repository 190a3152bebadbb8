#include "editor/TfrmRndSound.h"

#include <QDateTime>
#include <QGroupBox>
#include <QShortcut>
#include <QShowEvent>
#include <map>

#include "app/ErrorGuard.h"
#include "app/QtText.h"
#include "app/Tr.h"
#include "library/LibraryKeeper.h"
#include "widgets/ValueEntry.h"

namespace dazur {
namespace {

struct GroupPlace {
  RandomGroup group;
  const char* name;
  const char* title;
  QRect geometry;
};
constexpr int kRow = 20;
// Three columns: the sound itself, its envelope and mix, its filter and LFO.
const GroupPlace kGroups[] = {
    {RandomGroup::Main, "grbMain", QT_TRANSLATE_NOOP("dazur::TfrmRndSound", "M A I N"),
     QRect(8, 32, 129, 24 + 5 * kRow)},
    {RandomGroup::Mod, "grbMod", QT_TRANSLATE_NOOP("dazur::TfrmRndSound", "M O D"),
     QRect(8, 164, 129, 24 + 2 * kRow)},
    {RandomGroup::Adsr, "grbADSR", QT_TRANSLATE_NOOP("dazur::TfrmRndSound", "A D S R "),
     QRect(144, 32, 129, 24 + 4 * kRow)},
    {RandomGroup::Mixer, "grbMixer", QT_TRANSLATE_NOOP("dazur::TfrmRndSound", "M I X E R"),
     QRect(144, 144, 129, 24 + 4 * kRow)},
    {RandomGroup::Filter, "grbFilter", QT_TRANSLATE_NOOP("dazur::TfrmRndSound", "F I L T E R"),
     QRect(280, 32, 129, 24 + 4 * kRow)},
    {RandomGroup::Lfo, "grbLFO", QT_TRANSLATE_NOOP("dazur::TfrmRndSound", "L F O"),
     QRect(280, 144, 129, 24 + 6 * kRow)},
};

QString AmountText(int percent) { return QString("%1 %").arg(percent); }

// The kept strength when it is a whole number within 0 .. 100; anything else is not ours.
int KeptAmount(const SettingsFile* settings) {
  if (!settings) return TfrmRndSound::kDefaultAmount;
  const std::string text = settings->ReadSetting(TfrmRndSound::kAmountKey);
  try {
    std::size_t used = 0;
    const int percent = std::stoi(text, &used);
    if (used == text.size() && percent >= 0 && percent <= 100) return percent;
  } catch (const std::exception&) {
  }
  return TfrmRndSound::kDefaultAmount;  // missing ("None"), not a number or out of range
}

}  // namespace

TfrmRndSound::TfrmRndSound(TDeviceState& state, DeviceEdits& edits, DeviceViews& views,
                           std::function<int()> waveFieldCount, const SettingsFile* settings, QWidget* parent)
    : TBorderlessWindow(tr(" Zufalls Sound erzeugen", "window caption"), tr(" Zufalls Sound erzeugen"), QSize(423, 330),
                        parent),
      state_(state),
      edits_(edits),
      views_(views),
      waveFieldCount_(std::move(waveFieldCount)),
      settings_(settings) {
  setObjectName("frmRndSound");
  auto* panel = widgets::FlatPanel(this, "panRndSound", QRect(3, 3, 417, 324));
  PlaceTitle(panel, QRect(8, 8, 361, 17), 376, 392);

  std::map<RandomGroup, QGroupBox*> groups;
  for (const GroupPlace& place : kGroups) {
    auto* box = new QGroupBox(tr(place.title), panel);
    widgets::Name(box, place.name, tr(place.title).simplified());
    box->setGeometry(place.geometry);
    groups[place.group] = box;
  }
  // The boxes: one mechanism for every row of the parameter table.
  for (std::size_t i = 0; i < kRandomParameters.size(); ++i) {
    const RandomParameter& parameter = kRandomParameters[i];
    auto* box = new QCheckBox(TableText(parameter.caption), groups.at(parameter.group));
    widgets::Name(box, QText(parameter.control), TableText(parameter.caption));
    box->setGeometry(8, 18 + kRow * parameter.slot, 113, 17);
    boxes_[i] = box;
  }

  // How far DO moves the sound, below the left and middle columns.
  widgets::Caption(panel, "lblAmount", tr("Stärke"), QRect(8, 264, 48, 17));
  sldAmount_ = new widgets::TSlider(Qt::Horizontal, panel);
  widgets::Name(sldAmount_, "sldAmount", tr("Stärke"));
  sldAmount_->SetRange(0, 100);
  sldAmount_->setGeometry(56, 264, 168, 17);
  const int kept = KeptAmount(settings_);
  sldAmount_->SetPosition(kept);
  lblAmount_ = widgets::ValueLabel(panel, "lblAmountWert", tr("Stärke"), AmountText(kept), QRect(228, 264, 45, 17),
                                   Qt::AlignRight | Qt::AlignVCenter);
  sldAmount_->OnChange = [this](int percent) { RunGuarded([&] { AmountChanged(percent); }); };
  widgets::AttachValueEntry(lblAmount_, sldAmount_, AmountText);

  auto* btnAgain = widgets::FlatButton(panel, "btnAgain", tr("Nochmal"),
                                       tr("Den letzten Zufalls Sound zurücknehmen und neu erzeugen (Strg+R)"),
                                       QRect(208, 298, 65, 17));
  connect(btnAgain, &QPushButton::clicked, this, Guarded([this] { btnAgainClick(); }));
  auto* again = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
  again->setContext(Qt::WindowShortcut);
  connect(again, &QShortcut::activated, this, Guarded([this] { btnAgainClick(); }));
  auto* btnOK = widgets::FlatButton(panel, "btnOK", tr("DO"), tr("Zufalls Sound erzeugen"), QRect(280, 298, 57, 17));
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  auto* btnClose = widgets::FlatButton(panel, "btnClose", tr("CLOSE"), "", QRect(352, 298, 57, 17));
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  // The right column reads the filter box first, then the LFO box below it.
  widgets::TabOrder(this, {"chkMixPanning", "chkFilterDrive", "chkCutoff", "chkReso", "chkVCAGate", "chkLFORate",
                           "chkLFODepth", "chkLFOPitch", "chkLFOFilter", "chkLFOADSR", "chkLFOWave", "sldAmount", "btnAgain",
                           "btnOK", "btnClose"});
}

QCheckBox* TfrmRndSound::Box(std::string_view control) const {
  for (std::size_t i = 0; i < kRandomParameters.size(); ++i) {
    if (kRandomParameters[i].control == control) return boxes_[i];
  }
  return nullptr;
}

void TfrmRndSound::showEvent(QShowEvent* event) {
  // Shown by the program, not merely restored from the task bar.
  if (!event->spontaneous()) FormShow();
  TBorderlessWindow::showEvent(event);
}

void TfrmRndSound::Apply(BoxSetting setting, std::string_view control) {
  QCheckBox* box = Box(control);
  switch (setting) {
    case BoxSetting::Keep:
      return;
    case BoxSetting::Enable:
      box->setEnabled(true);
      return;
    case BoxSetting::UntickAndDisable:
      box->setChecked(false);
      box->setEnabled(false);
      return;
  }
}

void TfrmRndSound::FormShow() {
  const RandomAvailability offers = RandomAvailabilityFor(state_.CurrentPart, state_.CapabilityFlags);
  Apply(offers.tune, "chkTune");
  Apply(offers.glide, "chkGlide");
  Apply(offers.sustainRelease, "chkSustain");
  Apply(offers.sustainRelease, "chkRelease");
}

void TfrmRndSound::AmountChanged(int percent) {
  lblAmount_->setText(AmountText(percent));
  if (settings_) settings_->WriteSetting(kAmountKey, std::to_string(percent));
}

RandomTicks TfrmRndSound::Ticks() const {
  RandomTicks ticks{};
  // A box disabled while ticked still counts.
  for (std::size_t i = 0; i < boxes_.size(); ++i) ticks[i] = boxes_[i]->isChecked();
  return ticks;
}

void TfrmRndSound::btnOKClick() {
  // The variation starts from the part as it is now, edits made since the window opened included.
  Make(state_.CurrentRecord(), Ticks(), Amount(), false);
}

void TfrmRndSound::btnAgainClick() {
  const int part = state_.CurrentPart;
  const std::optional<LastDo>& last = lastDo_.at(static_cast<std::size_t>(part - 1));
  if (!last) {
    btnOKClick();  // nothing to take back: a first try
    return;
  }
  // Taken back only while the history still ends with it; else a new try from the part as it is.
  const std::optional<SoundPartRecord> before = edits_.AmendableSoundRecord(part, EditCause::Random);
  Make(before ? *before : state_.CurrentRecord(), last->ticks, last->percent, before.has_value());
}

void TfrmRndSound::Make(SoundPartRecord sound, const RandomTicks& ticks, int percent, bool again) {
  if (percent <= 0) return;  // nothing may move: nothing is sent
  if (!generator_.Vary(sound, ticks, waveFieldCount_(), percent / 100.0)) return;
  const int part = state_.CurrentPart;
  // The device first: a variation it never got is not shown as the part's sound.
  edits_.SetSoundRecord(part, sound, EditCause::Random, again);
  lastDo_.at(static_cast<std::size_t>(part - 1)) = LastDo{ticks, percent};
  state_.SoundWorkCopy = sound;
  views_.RefreshSoundPanel();
  if (OnKeep) OnKeep(library::FromRandom(part, sound, QDateTime::currentDateTime()));
}

}  // namespace dazur
