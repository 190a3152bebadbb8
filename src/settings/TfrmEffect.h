#pragma once
// TfrmEffect: the two effect processors and the equaliser. Each change goes to the device at once
// and into the effect block; GET fetches the device's settings, and ShowEffects shows a received
// block. Not modal; hidden, not destroyed, when closed.
#include <QComboBox>
#include <QLabel>
#include <map>
#include <string_view>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "history/DeviceEdits.h"
#include "settings/EffectParameters.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {

class TfrmEffect : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmEffect(TDeviceState& state, SysexProtocol& protocol, DeviceEdits& edits, QWidget* parent = nullptr);

  void FormCreate();
  void cmbFx1Change() { TypeChanged(kFx1Types); }
  void cmbFx2Change() { TypeChanged(kFx2Types); }
  void CheckEffect1() { CheckEffect(kFx1Types); }
  void CheckEffect2() { CheckEffect(kFx2Types); }
  void btnGetClick();
  void ShowEffects();

  widgets::TSlider* Slider(std::string_view control) const { return sliders_.at(control); }
  QLabel* ValueLabel(std::string_view control) const { return valueLabels_.at(control); }
  QLabel* CaptionOf(std::string_view control) const { return captions_.at(control); }
  QComboBox* TypeList(const EffectTypeList& list) const { return &list == &kFx1Types ? cmbFx1_ : cmbFx2_; }

 private:
  void BuildWindow();
  QComboBox* BuildTypeList(QWidget* panel, const EffectTypeList& list);
  void SliderChanged(const EffectSlider& row, int position);
  void TypeChanged(const EffectTypeList& list);
  void CheckEffect(const EffectTypeList& list);
  void ShowType(const EffectTypeList& list, std::uint8_t type);

  TDeviceState& state_;
  SysexProtocol& protocol_;
  DeviceEdits& edits_;
  QComboBox* cmbFx1_ = nullptr;
  QComboBox* cmbFx2_ = nullptr;
  std::map<std::string_view, widgets::TSlider*> sliders_;
  std::map<std::string_view, QLabel*> valueLabels_;
  std::map<std::string_view, QLabel*> captions_;
};

}  // namespace dazur
