#pragma once
// TfrmPercSet: the percussion set editor, a modal window. The user picks one of the device's
// twenty sets, fetches it, chooses a note on a one-octave keyboard and edits that note's
// instrument and mix; every edit goes to the device at once. Sets are saved to and loaded from
// files, notes auditioned on the Percussion part's channel. On OK with "Übernehmen" the set on
// the slider becomes the one handed back to the main window.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/DeviceState.h"
#include "app/SysexProtocol.h"
#include "app/TestNotes.h"
#include "history/DeviceEdits.h"
#include "editor/FileDialogs.h"
#include "library/LibraryItem.h"
#include "settings/PercSetParameters.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {

class TfrmPercSet : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmPercSet(TDeviceState& state, SysexProtocol& protocol, DeviceEdits& edits, TestNotes& notes, FileDialogs& dialogs,
              QWidget* parent = nullptr);

  // Each opening: key C down, entry 0 shown, the Percussion part's set on the set slider; the
  // instrument names are read on the first opening.
  void FormActivate();
  // Shows an entry of PercSetTable; sends nothing.
  void ShowPercSetEntry(std::uint8_t slot);
  // GET: makes CurPercSet the Percussion part's set and asks the device for it.
  void HolePercSet();

  void SetLabelNote(int tag);
  void lstInstrClick(int index);
  void slbPercSetChange(int position);
  void playNote(std::uint8_t status);
  void btPlayNoteClick();
  void btOpenClick();
  void btSaveClick();
  void btOKClick();
  // "In Bibliothek": the set shown, kept in the library.
  void btKeepClick();
  // Sets for the library: what the user asks to keep, and the set files saved and loaded.
  std::function<void(const library::Addition& addition)> OnKeep;
  // However the window closes, the note it played ends.
  void done(int result) override;

  std::uint8_t CurPercSet() const { return curPercSet_; }
  // The instrument names read at the window's first opening; empty before.
  const std::vector<std::string>& InstrumentNames() const { return instrumentNames_; }
  const QString& CurNoteName() const { return curNoteName_; }
  widgets::TSlider* Slider(std::string_view control) const;
  QLabel* ValueLabel(std::string_view control) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<std::string> instrumentNames_;
  void BuildToolbar(QWidget* frame);
  void BuildSetPanel(QWidget* frame);
  void BuildKeyboard(QWidget* frame);
  void BuildInstrumentPanel(QWidget* frame);
  void BuildParameterPanel(QWidget* frame);
  void BuildBottomRow(QWidget* frame);
  void FillInstrumentList();
  // Key C down, entry 0 on the controls: the key that is down and the entry shown agree.
  void ShowNoteC();
  void SliderChanged(const PercSetSlider& row, int position);
  // Sends one parameter of the current note, then stores it in the entry.
  void SendPercSetParameter(std::uint8_t parameter, std::uint8_t value);

  TDeviceState& state_;
  SysexProtocol& protocol_;
  DeviceEdits& edits_;
  TestNotes& notes_;
  FileDialogs& dialogs_;
  std::uint8_t curPercSet_ = 0;
  QString curNoteName_ = "C";

  std::map<std::string_view, widgets::TSlider*> sliders_;
  std::map<std::string_view, QLabel*> valueLabels_;
  widgets::TSlider* slbPercSet_ = nullptr;
  QLabel* lblPercSetWert_ = nullptr;
  QCheckBox* chbAutoGet_ = nullptr;
  QCheckBox* chbUebernehmen_ = nullptr;
  QButtonGroup* keys_ = nullptr;
  QLabel* lblNote_ = nullptr;
  QListWidget* lstInstr_ = nullptr;
  QLabel* lblInstrument_ = nullptr;
};

}  // namespace dazur
