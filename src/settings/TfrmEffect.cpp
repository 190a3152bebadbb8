/*
 * Builds the effect window from tables and keeps it in step with the device's effect block.
 * BuildWindow lays out the four panels, the two type lists and one slider row per table entry, and
 * fills the name-keyed maps of sliders, captions and value labels that every later method looks
 * up, so it must run before FormCreate. A slider move or a user's type choice goes through the
 * edits object at once. GET marks the effects reply as awaited and sends the request, and
 * ShowEffects copies a received block into the controls. CheckEffect then greys out the sliders
 * that do not apply to the chosen type.
 */
#include "settings/TfrmEffect.h"

#include "app/ErrorGuard.h"
#include "app/QtText.h"
#include "app/Tr.h"
#include "widgets/Palette.h"
#include "widgets/ValueEntry.h"

namespace dazur {
namespace {

using widgets::Caption;
using widgets::FlatButton;
using widgets::Name;
using widgets::TSlider;


// Swaps the three-letter prefix for "lbl": "slbFx1Level" becomes "lblFx1Level".
QString CaptionName(std::string_view control) { return "lbl" + QText(control.substr(3)); }

// The four panels of the two-by-two grid, in the frame's coordinates.
struct PanelPlace {
  EffectPanel panel;
  const char* name;
  QRect geometry;
  int firstRowY;  // the first slider row; the type list, where there is one, sits above it
};
constexpr PanelPlace kPanels[] = {
    {EffectPanel::Fx1, "panFx1", QRect(6, 30, 208, 236), 50},
    {EffectPanel::Fx2, "panFx2", QRect(220, 30, 208, 236), 50},
    {EffectPanel::Eq1, "panEq1", QRect(6, 272, 208, 98), 24},
    {EffectPanel::Eq2, "panEq2", QRect(220, 272, 208, 98), 24},
};
// One row is a caption and value label at y with the slider 16 below. An effect panel starting at
// 50 puts its rows at 50, 86, 122 and so on.
constexpr int kRowHeight = 36;

}  // namespace

TfrmEffect::TfrmEffect(TDeviceState& state, SysexProtocol& protocol, DeviceEdits& edits, QWidget* parent)
    : TBorderlessWindow(tr("Effect"), tr(" Effektparameter"), QSize(440, 409), parent),
      state_(state),
      protocol_(protocol),
      edits_(edits) {
  setObjectName("frmEffect");
  BuildWindow();
  // FormCreate reads the type lists and the slider maps, so the window must be built first.
  FormCreate();
  // Each unit's type list first, then its sliders.
  widgets::TabOrder(this, {"cmbFx1", "slbFx1Level", "slbFx1Time", "cmbFx2", "slbFx2Level", "slbFx2Feed", "slbFx2Time",
                           "slbFx2Rate", "slbFx2Depth", "slbEq1Gain", "slbEq1Freq", "slbEq2Gain", "slbEq2Freq",
                           "btnGet", "btnOK"});
}

void TfrmEffect::BuildWindow() {
  auto* frame = widgets::FlatPanel(this, "panEffect", QRect(3, 3, 434, 403));
  PlaceTitle(frame, QRect(6, 6, 376, 17), 388, 410);

  std::map<EffectPanel, QFrame*> panels;
  // Kept per panel so that each panel's rows stack in table order, even when the table mixes rows
  // of different panels.
  std::map<EffectPanel, int> nextRowY;
  for (const PanelPlace& place : kPanels) {
    QFrame* panel = widgets::FlatPanel(frame, place.name, place.geometry, TableText(PanelCaption(place.panel)));
    QLabel* caption =
        Caption(panel, "lbl" + QString(place.name).mid(3), TableText(PanelCaption(place.panel)), QRect(8, 4, 100, 16));
    widgets::Bold(caption);
    panels[place.panel] = panel;
    nextRowY[place.panel] = place.firstRowY;
  }
  cmbFx1_ = BuildTypeList(panels[EffectPanel::Fx1], kFx1Types);
  cmbFx2_ = BuildTypeList(panels[EffectPanel::Fx2], kFx2Types);

  // The slider family: one mechanism for every row of the table, each row under the last.
  for (const EffectSlider& row : kEffectSliders) {
    QFrame* panel = panels[row.panel];
    const int y = nextRowY[row.panel];
    nextRowY[row.panel] = y + kRowHeight;
    const QString spoken = TableText(PanelCaption(row.panel)) + " " + TableText(row.caption);
    auto* slider = new TSlider(Qt::Horizontal, panel);
    Name(slider, QText(row.control), spoken);
    slider->setGeometry(8, y + 16, 192, 17);
    slider->SetRange(kEffectSliderRange.min, kEffectSliderRange.max);
    slider->OnChange = [this, &row](int position) { RunGuarded([&] { SliderChanged(row, position); }); };
    captions_[row.control] = Caption(panel, CaptionName(row.control), TableText(row.caption), QRect(8, y, 140, 16));
    QLabel* value = widgets::ValueLabel(panel, QText(row.label), spoken, "0", QRect(160, y, 40, 16),
                                        Qt::AlignRight | Qt::AlignVCenter);
    sliders_[row.control] = slider;
    valueLabels_[row.control] = value;
    widgets::AttachValueEntry(value, slider, [](int p) { return QString::number(p); });
  }

  auto* get = FlatButton(frame, "btnGet", tr("GET"), "", QRect(6, 378, 57, 17));
  connect(get, &QPushButton::clicked, this, Guarded([this] { btnGetClick(); }));
  auto* ok = FlatButton(frame, "btnOK", tr("OK"), "", QRect(371, 378, 57, 17));
  SetOkButton(ok);
  connect(ok, &QPushButton::clicked, this, [this] { close(); });
}

QComboBox* TfrmEffect::BuildTypeList(QWidget* panel, const EffectTypeList& list) {
  // A drop-down list without an edit field: the user can only choose one of the eight types.
  auto* combo = new QComboBox(panel);
  Name(combo, QText(list.control), TableText(PanelCaption(list.panel)));
  combo->setGeometry(8, 24, 192, 20);
  for (std::string_view name : list.names) combo->addItem(TableText(name));
  // activated fires only on the user's choice, so ShowType's setCurrentIndex sends nothing.
  connect(combo, &QComboBox::activated, this, Guarded([this, &list] { TypeChanged(list); }));
  return combo;
}

void TfrmEffect::FormCreate() {
  // Both units start on their first type with the matching sliders greyed out; nothing is sent to
  // the device.
  cmbFx1_->setCurrentIndex(0);
  cmbFx2_->setCurrentIndex(0);
  CheckEffect1();
  CheckEffect2();
}

void TfrmEffect::SliderChanged(const EffectSlider& row, int position) {
  // The slider position itself is the value sent and stored, with no scaling.
  const auto value = static_cast<std::uint8_t>(position);
  edits_.SetEffectParameter(row.wire, row.blockByte, value);
  valueLabels_.at(row.control)->setText(QString::number(position));
}

void TfrmEffect::TypeChanged(const EffectTypeList& list) {
  // Greying follows the new choice first, even when no type number is sent below.
  CheckEffect(list);
  const int type = TypeList(list)->currentIndex();
  // No entry chosen means no type number: nothing is sent and the block keeps its type.
  if (type < 0 || type >= static_cast<int>(kEffectTypeCount)) return;
  edits_.SetEffectParameter(list.wire, list.blockByte, static_cast<std::uint8_t>(type));
}

void TfrmEffect::CheckEffect(const EffectTypeList& list) {
  const int type = TypeList(list)->currentIndex();
  // Both control lists of the unit are walked. Empty names in them are skipped, and each named
  // control is enabled or greyed by the chosen type.
  for (const auto& controls : {list.delayOnly, list.notForDelays}) {
    for (std::string_view control : controls) {
      if (control.empty()) continue;
      const bool enabled = EffectSliderEnabled(list, type, control);
      sliders_.at(control)->setEnabled(enabled);
      captions_.at(control)->setEnabled(enabled);
      valueLabels_.at(control)->setEnabled(enabled);
      // Greyed out at 0 here only; the device and the block keep their value.
      if (!enabled) {
        sliders_.at(control)->SetPosition(0);
        valueLabels_.at(control)->setText("0");
      }
    }
  }
}

void TfrmEffect::ShowType(const EffectTypeList& list, std::uint8_t type) {
  QComboBox* combo = TypeList(list);
  // A known type selects its entry; any number at or past kEffectTypeCount takes the path below.
  if (type < kEffectTypeCount) {
    combo->setCurrentIndex(type);
    return;
  }
  // A type the list does not know: no entry, and its number where the entry's name would be.
  combo->setCurrentIndex(-1);
  // With no current entry, the combo shows its placeholder, so the unknown type's number is
  // visible.
  combo->setPlaceholderText(QString::number(type));
}

void TfrmEffect::btnGetClick() {
  // The awaited reply is set before the request leaves, so it is already in place whenever the
  // reply arrives.
  state_.ExpectedReply = kReplyEffects;
  protocol_.SendRequest(EffectsRequestPayload());
}

void TfrmEffect::ShowEffects() {
  const auto& block = state_.EffectBlock;
  // Types are shown first, because the greying at the end reads the lists' current entries.
  ShowType(kFx1Types, block[kFx1Types.blockByte]);
  ShowType(kFx2Types, block[kFx2Types.blockByte]);
  for (const EffectSlider& row : kEffectSliders) {
    TSlider* slider = sliders_.at(row.control);
    slider->SetPosition(block[row.blockByte]);
    // The label reads the slider back rather than the block byte, so the two always show the same
    // number.
    valueLabels_.at(row.control)->setText(QString::number(slider->Position()));
  }
  // Runs last: sliders that do not apply to the shown type go back to 0 after their stored value
  // was set.
  CheckEffect1();
  CheckEffect2();
}

}  // namespace dazur
