#pragma once
// TfrmRndSound: makes a random variation of the current part's sound. The user ticks what may
// change and presses DO; the new sound is shown in the main window and sent as one block write.
// Not modal; the ticks stay for the whole run.
#include <QCheckBox>
#include <array>
#include <functional>

#include "app/DeviceState.h"
#include "app/DeviceViews.h"
#include "history/DeviceEdits.h"
#include "editor/RandomSound.h"
#include "library/LibraryItem.h"
#include "widgets/FlatControls.h"

namespace dazur {

class TfrmRndSound : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  // waveFieldCount: how many entries the main window's wave field holds now.
  TfrmRndSound(TDeviceState& state, DeviceEdits& edits, DeviceViews& views,
               std::function<int()> waveFieldCount, QWidget* parent = nullptr);

  // Decides which boxes the current part offers; runs each time the window becomes visible.
  void FormShow();
  void btnOKClick();

  QCheckBox* Box(std::string_view control) const;
  // Each sound DO made, for the library.
  std::function<void(const library::Addition& addition)> OnKeep;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Apply(BoxSetting setting, std::string_view control);

  TDeviceState& state_;
  DeviceEdits& edits_;
  DeviceViews& views_;
  std::function<int()> waveFieldCount_;
  RandomSoundGenerator generator_;
  std::array<QCheckBox*, kRandomParameterCount> boxes_{};  // index into kRandomParameters
};

}  // namespace dazur
