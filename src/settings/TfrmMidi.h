#pragma once
// TfrmMidi: the MIDI setup. Lists every input and output device ("None" first) afresh each time
// it opens, and on OK keeps the choice in the settings file, reopens the ports and asks the device
// for its identity again. Escape or the close button cancel: the ports open as they were.
// "Gerät suchen" asks every device who it is and lists where the device answered; the first
// pair found becomes the choice in both lists.
#include <QComboBox>
#include <QListWidget>
#include <memory>

#include "app/DeviceSearch.h"
#include "widgets/FlatControls.h"

namespace dazur {

class TfrmMain;

class TfrmMidi : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  explicit TfrmMidi(TfrmMain& main);
  ~TfrmMidi() override;

  void FormCreate();
  void ListMidiDevices();
  void btMidiOkClick();
  void btSearchClick();
  void reject() override;
  bool Searching() const { return search_ && search_->Running(); }

  QComboBox* cmbMidiIn = nullptr;
  QComboBox* cmbMidiOut = nullptr;
  QPushButton* btSearch = nullptr;
  QListWidget* lstFound = nullptr;
  QLabel* lblSearch = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SearchFinished(const DeviceSearchResult& result);
  void ChoosePair(const DevicePair& pair);
  void StopSearch();

  TfrmMain& main_;
  std::unique_ptr<DeviceSearch> search_;
  std::vector<DevicePair> found_;
};

}  // namespace dazur
