#pragma once
// TfrmRndSound: makes a random variation of the current part's sound. The user ticks what may
// change, sets how far it may move ("Stärke") and presses DO; the new sound is shown in the main
// window and sent as one block write. "Nochmal" takes the last DO back and tries again.
// Not modal; the ticks stay for the whole run, the strength is kept in the settings file.
#include <QCheckBox>
#include <QLabel>
#include <array>
#include <functional>
#include <optional>

#include "app/DeviceState.h"
#include "app/DeviceViews.h"
#include "app/SettingsFile.h"
#include "history/DeviceEdits.h"
#include "editor/RandomSound.h"
#include "library/LibraryItem.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {

class TfrmRndSound : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  // waveFieldCount: how many entries the main window's wave field holds now.
  // settings: where the strength is kept (none: it starts at 100 % and is not kept).
  TfrmRndSound(TDeviceState& state, DeviceEdits& edits, DeviceViews& views,
               std::function<int()> waveFieldCount, const SettingsFile* settings = nullptr,
               QWidget* parent = nullptr);

  static constexpr int kDefaultAmount = 100;
  static constexpr const char* kAmountKey = "RandomAmount";

  // Decides which boxes the current part offers; runs each time the window becomes visible.
  void FormShow();
  void btnOKClick();
  // Takes back the part's last DO and does it again with the same boxes and strength; without
  // one to take back (none yet, or something came after it), a DO with those settings.
  void btnAgainClick();
  // The strength in percent, 0 .. 100.
  int Amount() const { return sldAmount_->Position(); }

  QCheckBox* Box(std::string_view control) const;
  // Each sound DO made, for the library.
  std::function<void(const library::Addition& addition)> OnKeep;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Apply(BoxSetting setting, std::string_view control);
  void AmountChanged(int percent);
  RandomTicks Ticks() const;
  // Varies start with ticks at percent; sends the result unless nothing could change.
  void Make(SoundPartRecord start, const RandomTicks& ticks, int percent, bool again);

  TDeviceState& state_;
  DeviceEdits& edits_;
  DeviceViews& views_;
  std::function<int()> waveFieldCount_;
  RandomSoundGenerator generator_;
  std::array<QCheckBox*, kRandomParameterCount> boxes_{};  // index into kRandomParameters
  const SettingsFile* settings_;
  widgets::TSlider* sldAmount_ = nullptr;
  QLabel* lblAmount_ = nullptr;
  // The settings of each part's last DO, for "Nochmal".
  struct LastDo {
    RandomTicks ticks;
    int percent;
  };
  std::array<std::optional<LastDo>, kPartCount> lastDo_{};
};

}  // namespace dazur
