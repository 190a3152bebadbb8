#pragma once
// TfrmMain: the main window and sound editor. It shows one of the five sound parts with every
// parameter, sends each edit at once, fetches the part's temporary sound, plays a test note and
// asks the application for the other windows. It owns the two MIDI ports and the status bar.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <map>
#include <memory>

#include "app/DeviceState.h"
#include "app/LinkWatch.h"
#include "app/SettingsFile.h"
#include "app/SysexProtocol.h"
#include "app/TestNotes.h"
#include "app/WindowOpener.h"
#include "editor/FileDialogs.h"
#include "editor/SoundParameters.h"
#include "history/DeviceEdits.h"
#include "library/LibraryItem.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "widgets/FlatControls.h"
#include "widgets/TSlider.h"

namespace dazur {

class TfrmMain : public widgets::TBorderlessWindow {
  Q_OBJECT
 public:
  TfrmMain(TDeviceState& state, std::shared_ptr<midi::MidiOutBackend> outBackend,
           std::shared_ptr<midi::MidiInBackend> inBackend, SettingsFile settings, WindowOpener& windows,
           QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Start-up: the device state's start values, the ports named in the settings, the identity
  // request. An error ends it where it arose and is shown; the window stays usable.
  void FormCreate();
  void InitDeviceState();
  void OpenPorts();
  void ClosePorts();
  // The program's start-up: as FormCreate, but the ports open and the identity request goes out
  // only after the window's first paint, so that the window never waits on the MIDI system.
  void FormCreateAfterFirstPaint();
  // The incoming messages took a reply to a request.
  void ReplyTaken();

  // Shown by the incoming messages, through the application.
  void RefreshSoundPanel();
  void SetLfoGroupEnabled(bool enabled);
  void LoadWaveList(int part);
  // Refills the wave field from the part's wave list and selects its first entry.
  void ShowWaveList(int part);
  int WaveFieldCount() const { return cmbSound_->count(); }
  // Status bar panel 2, "RomVers: " followed by the version.
  void ShowRomVersion(const std::string& text);

  // The window's commands, as the buttons run them.
  void SelectPart(int part);
  void btOpenClick();
  void btSaveClick();
  void btGetSoundClick();
  void btSetClick();
  void btPlayNoteClick();
  // Play Note from elsewhere (an audition): the note, with the button showing it sounds.
  void PlayTestNote();
  void btStopNoteClick();
  // "Alle Noten aus" and Escape: every note the program started ends, then All Notes Off on the
  // five part channels.
  void btAllNotesOffClick();
  // Undo and redo from any window, and a jump to an entry of the history ("Verlauf"). Compare is
  // released first, so that the edited sound is on the device before the history moves.
  void btUndoClick();
  void btRedoClick();
  void btHistoryClick();
  void btGuideClick();
  void btBackupClick();
  void btRestoreClick();
  void GoToHistory(std::size_t index);
  // "Vergleichen": pressed, the part's reference sound plays and is shown, the panel locked;
  // released, the edited sound goes back. Release sends only while compare is on.
  void btCompareClick(bool pressed);
  void ReleaseCompare();
  bool Comparing() const { return comparing_; }
  // The history moved: the undo, redo and compare buttons say what they would do.
  void HistoryChanged();
  // The lists the buttons name values from; the parts' wave lists until told more.
  void SetHistoryLists(const EntryLists& lists) { historyLists_ = lists; }
  void btSystemClick();
  void btEffektClick();
  void btMixerClick();
  void btRndClick();
  void btFreePadClick();
  void btMidiClick();
  void btMonitorClick();
  void btHelpClick();
  // "Bibliothek" shows the library window; "In Bibliothek" keeps the current part's sound there.
  void btLibraryClick();
  void btKeepClick();
  void UpdateMixerGroup();
  // A whole sound from elsewhere (the library): one block write into its part, one history
  // entry, and the part shown.
  void TakeSound(int part, const SoundPartRecord& record, EditCause cause);
  // Sounds for the library: what the user asks to keep, and the files saved and loaded.
  std::function<void(const library::Addition& addition)> OnKeep;
  // Ctrl+R: the random window's "Nochmal", from here too.
  std::function<void()> OnAgain;

  TDeviceState& State() { return state_; }
  SysexProtocol& Protocol() { return protocol_; }
  // Every edit of every window goes through here.
  DeviceEdits& Edits() { return edits_; }
  SettingsFile& Settings() { return settings_; }
  midi::TMidiOutput& MidiOutput() { return *midiOutput_; }
  midi::TMidiInput& MidiInput() { return *midiInput_; }
  // The MIDI systems the ports use, for whoever looks at every device (the device search).
  const std::shared_ptr<midi::MidiOutBackend>& OutBackend() const { return outBackend_; }
  const std::shared_ptr<midi::MidiInBackend>& InBackend() const { return inBackend_; }
  // The test notes of every window, on the main window's output port.
  TestNotes& Notes() { return notes_; }
  // The open and save dialogs, shared with the percussion set window.
  dazur::FileDialogs& FileDialogs() { return fileDialogs_; }
  widgets::TStatusBar* StatusBar() const { return statusBar_; }
  widgets::TSlider* Slider(std::string_view control) const;
  QLabel* ValueLabel(std::string_view control) const;

 signals:
  // Another part is now the current one.
  void PartChanged(int part);
  // The MIDI setup opens: the user chooses the ports now.
  void MidiSetupOpening();
  // The ports named in the state were opened, or are waited for.
  void PortsOpened();
  // A lost or awaited device is back on the ports; firstTime when it was never there before.
  void LinkBack(bool firstTime);

 private:
  void BuildWindow();
  void BuildToolbar(QWidget* panMain);
  void BuildPartRow(QWidget* panMain);
  void BuildSoundPanel(QWidget* panMain);
  // Each keyed button's tooltip says its key.
  void AddKeyTips();
  void SelectNextPart();
  void SelectPreviousPart();
  void Again() {
    if (OnAgain) OnAgain();
  }
  // Steps 1 and 2 of every edit: send, then store into the current part's record.
  void SendSoundParameter(std::uint8_t wire, std::uint8_t recordByte, std::uint8_t value);
  void SliderChanged(const SoundSlider& row, int position);
  void ShowSlider(const SoundSlider& row, std::uint8_t value);
  void SetPartAvailability(int part);
  void FillWaveField(int part);
  void PressLfoButton(int tag);
  // Shows a record on the sound panel; sends nothing.
  void ShowRecord(const SoundPartRecord& record);
  void UpdateCompareButton();
  // Selects the entry of the part's wave byte in the wave field, none beyond the list.
  void ShowWave(int wave);
  // The link's line in the status bar: a lost device, a missing reply; reconnects by itself.
  void WatchLink();

  TDeviceState& state_;
  SettingsFile settings_;
  std::shared_ptr<midi::MidiOutBackend> outBackend_;
  std::shared_ptr<midi::MidiInBackend> inBackend_;
  std::unique_ptr<midi::TMidiOutput> midiOutput_;
  std::unique_ptr<midi::TMidiInput> midiInput_;
  SysexProtocol protocol_;
  TestNotes notes_;
  DeviceEdits edits_;
  WindowOpener& windows_;
  dazur::FileDialogs fileDialogs_{this};

  std::map<std::string_view, widgets::TSlider*> sliders_;
  std::map<std::string_view, QLabel*> valueLabels_;
  std::map<std::string_view, QLabel*> captions_;
  std::array<QPushButton*, kPartCount> partButtons_{};
  QPushButton* btSet_ = nullptr;
  QPushButton* btGetSound_ = nullptr;
  QPushButton* btPlayNote_ = nullptr;
  QPushButton* btStopNote_ = nullptr;
  QComboBox* cmbSound_ = nullptr;
  std::array<QRadioButton*, 3> filterType_{};
  QButtonGroup* filterTypeGroup_ = nullptr;
  std::array<QRadioButton*, 2> vcaGate_{};  // Off, On: index = value
  QButtonGroup* vcaGateGroup_ = nullptr;
  QButtonGroup* lfoButtons_ = nullptr;
  QGroupBox* grbLFO_ = nullptr;
  QGroupBox* grbFiltertyp_ = nullptr;
  widgets::TStatusBar* statusBar_ = nullptr;
  QFrame* panSounds_ = nullptr;
  QToolButton* btUndo_ = nullptr;
  QToolButton* btRedo_ = nullptr;
  QPushButton* btCompare_ = nullptr;
  bool comparing_ = false;
  EntryLists historyLists_;  // where the undo and redo tooltips find wave and instrument names
  std::vector<std::pair<const char*, QString>> keyTips_;
  std::unique_ptr<LinkWatch> linkWatch_;
};

}  // namespace dazur
