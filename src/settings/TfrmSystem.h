#pragma once
// TfrmSystem: the system channel, shown only, and eight switches of the device's global MIDI and
// clock settings. A switch turned sends its fixed value at once and stores it in the system
// block; GET fetches the device's settings, and ShowSystem shows a received block. Not modal;
// hidden, not destroyed, when closed.
#include <QLabel>
#include <QRadioButton>
#include <array>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "history/DeviceEdits.h"
#include "settings/SystemParameters.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {

class TfrmSystem : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmSystem(TDeviceState& state, SysexProtocol& protocol, DeviceEdits& edits, QWidget* parent = nullptr);

  void btnGetClick();
  void ShowSystem();
  // Shows the block as it is, sending nothing: after an undo the device holds it already.
  void ShowSystemQuietly();

  // The pair's button for value 1 ("On", "EXT") or 0 ("Off", "INT").
  QRadioButton* Button(std::size_t pair, std::uint8_t value) const { return buttons_.at(pair).at(value); }
  widgets::TSlider* slbSysChannel = nullptr;
  QLabel* lblSysChannelWert = nullptr;

 private:
  void BuildWindow();
  // The family of the sixteen button handlers: send the fixed value, then store it.
  void SwitchChosen(const SystemSwitch& row, std::uint8_t value);

  TDeviceState& state_;
  SysexProtocol& protocol_;
  DeviceEdits& edits_;
  std::array<std::array<QRadioButton*, 2>, kSystemSwitches.size()> buttons_{};  // [pair][value]
};

}  // namespace dazur
