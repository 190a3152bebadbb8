#pragma once
// TfrmMixer: mix level, effect sends and panning of all five parts side by side. It holds no
// state of its own: every showing starts from the part records, and every change is sent and
// written into the record of the slider's part. Modal.
#include <QLabel>
#include <map>
#include <string_view>

#include "app/DeviceState.h"
#include "history/DeviceEdits.h"
#include "settings/MixerParameters.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {

class TfrmMixer : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmMixer(TDeviceState& state, DeviceEdits& edits, QWidget* parent = nullptr);

  void FormShow();

  widgets::TSlider* Slider(std::string_view control) const { return sliders_.at(control); }
  QLabel* ValueLabel(std::string_view control) const { return valueLabels_.at(control); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWindow();
  void SliderChanged(const MixerSlider& row, int position);

  TDeviceState& state_;
  DeviceEdits& edits_;
  std::map<std::string_view, widgets::TSlider*> sliders_;
  std::map<std::string_view, QLabel*> valueLabels_;
};

}  // namespace dazur
