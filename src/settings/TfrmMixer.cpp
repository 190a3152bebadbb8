/*
 * Builds the mixer: one group box per part, with the VOL, FX1 and FX2 sliders standing side by
 * side and panning lying below them, all made from the mixer tables by one loop. Each showing that
 * the program asks for reloads every slider from the part records in the device state. Each move
 * turns the position into a value and hands it to the edits object together with the part, the
 * wire number and the record byte. Labels are always built from the position through the slider's
 * own LabelText, both on showing and on moving.
 */
#include "settings/TfrmMixer.h"

#include <QGroupBox>
#include <QShowEvent>

#include "app/ErrorGuard.h"
#include "app/QtText.h"
#include "app/Tr.h"
#include "widgets/ValueEntry.h"

namespace dazur {
namespace {

using widgets::Caption;
using widgets::Name;
using widgets::TSlider;


// Inside each part's group box: the three vertical sliders side by side, panning below them.
// VOL, FX1, FX2 from left to right.
int VerticalX(std::uint8_t wire) { return wire == 0x07 ? 14 : wire == 0x05 ? 50 : 86; }
// Panning sits under the vertical sliders: caption and value on one line at 244, the slider below
// at 260.
constexpr QRect kPanCaption(8, 244, 60, 14), kPanLabel(68, 244, 41, 14), kPanSlider(8, 260, 101, 17);
constexpr int kGroupWidth = 117, kGroupGap = 6;

}  // namespace

TfrmMixer::TfrmMixer(TDeviceState& state, DeviceEdits& edits, QWidget* parent)
    : TBorderlessWindow(tr("Mixer"), tr(" Mixer"), QSize(629, 333), parent, false), state_(state), edits_(edits) {
  setObjectName("frmMixer");
  setModal(true);
  BuildWindow();
}

void TfrmMixer::BuildWindow() {
  auto* frame = widgets::FlatPanel(this, "panMixer", QRect(3, 3, 623, 327));
  PlaceTitle(frame, QRect(7, 6, 580, 17), 0, 599);

  std::array<QGroupBox*, kPartCount> groups{};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const MixerGroup& g = kMixerGroups[i];
    auto* box = new QGroupBox(TableText(g.caption), frame);
    Name(box, QText(g.control), TableText(g.partName));
    // Boxes step by width plus gap, 123 pixels, so the group at index 2 starts at 7 + 246 = 253.
    box->setGeometry(7 + static_cast<int>(i) * (kGroupWidth + kGroupGap), 30, kGroupWidth, 290);
    groups[i] = box;
  }

  // The slider family: one mechanism for every row of the table.
  for (const MixerSlider& row : kMixerSliders) {
    const SoundSlider& s = row.slider;
    // Parts count from 1, so part 1 goes into group 0.
    QGroupBox* box = groups[static_cast<std::size_t>(row.part - 1)];
    const QString spoken =
        TableText(kMixerGroups[static_cast<std::size_t>(row.part - 1)].partName) + " " + TableText(s.caption);
    auto* slider = new TSlider(s.vertical ? Qt::Vertical : Qt::Horizontal, box);
    Name(slider, QText(s.control), spoken);
    slider->SetRange(s.min, s.max);
    // Only a starting place; FormShow replaces it from the part record on every showing.
    slider->SetPosition(s.InitialPosition());
    slider->SetReversed(s.vertical);  // 127 - position, the value its label shows
    slider->OnChange = [this, &row](int position) { RunGuarded([&] { SliderChanged(row, position); }); };
    QLabel* value = nullptr;
    if (s.vertical) {
      const int x = VerticalX(s.wire);
      slider->setGeometry(x, 34, 17, 190);
      // The 31-wide label at x - 7 centres over the 17-wide slider: both centres are at x + 8.5.
      // The caption below the slider uses the same span.
      value = widgets::ValueLabel(box, QText(s.label), spoken, "0", QRect(x - 7, 18, 31, 14));
      Caption(box, "lbl" + QText(s.control.substr(3)), TableText(s.caption), QRect(x - 7, 226, 31, 14), Qt::AlignCenter);
    } else {
      slider->setGeometry(kPanSlider);
      Caption(box, "lbl" + QText(s.control.substr(3)), TableText(s.caption), kPanCaption);
      value = widgets::ValueLabel(box, QText(s.label), spoken, "CEN", kPanLabel, Qt::AlignRight | Qt::AlignVCenter);
    }
    sliders_[s.control] = slider;
    valueLabels_[s.control] = value;
    widgets::AttachValueEntry(value, slider, [&s](int p) { return QString::fromStdString(s.LabelText(p)); });
  }
}

void TfrmMixer::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();  // every showing, not a return from the window system
  TBorderlessWindow::showEvent(event);
}

void TfrmMixer::FormShow() {
  for (const MixerSlider& row : kMixerSliders) {
    const SoundSlider& s = row.slider;
    TSlider* slider = sliders_.at(s.control);
    // The stored byte becomes a slider position, and the label is made from that position, as
    // SliderChanged does.
    slider->SetPosition(s.PositionFromValue(state_.PartRecord(row.part)[s.recordByte]));
    valueLabels_.at(s.control)->setText(QString::fromStdString(s.LabelText(slider->Position())));
  }
}

void TfrmMixer::SliderChanged(const MixerSlider& row, int position) {
  const SoundSlider& s = row.slider;
  // The value is converted from the slider position by the slider's own rule before it is sent;
  // the label still shows the position's text.
  const std::uint8_t value = s.ValueFromPosition(position);
  edits_.SetSoundParameter(row.part, s.wire, s.recordByte, value);
  valueLabels_.at(s.control)->setText(QString::fromStdString(s.LabelText(position)));
}

}  // namespace dazur
