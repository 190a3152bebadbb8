#pragma once
// Application: the one place that knows every window. It creates them once at start, the main
// window first, owns them for the whole run (hidden between showings), shows them when a window
// asks, and hands what the device sends to the window that shows it.
#include <map>
#include <memory>

#include "app/DeviceSearch.h"
#include "app/DeviceState.h"
#include "app/DeviceViews.h"
#include "app/IncomingMessages.h"
#include "app/SettingsFile.h"
#include "app/WindowOpener.h"
#include "backup/DeviceTransfers.h"
#include "history/DeviceEdits.h"
#include "library/LibraryKeeper.h"
#include "midi/MidiBackend.h"
#include "monitor/MonitorLog.h"

class QWidget;

namespace dazur {

class TfrmMain;
class TfrmSystem;
class TfrmEffect;
class TfrmPercSet;
class TfrmMixer;
class TfrmHistory;
class TfrmLibrary;
namespace widgets {
class TBorderlessWindow;
}

class Application final : public DeviceViews, public WindowOpener, public EditViews {
 public:
  // When the windows besides the main one are built: with it, or right after its first paint.
  enum class OtherWindows { WithMain, AfterFirstPaint };
  Application(TDeviceState& state, std::shared_ptr<midi::MidiOutBackend> outBackend,
              std::shared_ptr<midi::MidiInBackend> inBackend, SettingsFile settings,
              OtherWindows otherWindows = OtherWindows::WithMain);
  // The program's start: the main window's start-up, its ports opened after its first paint.
  // Windows left for after that paint are built before the ports open, so the first window
  // waits for neither and every window exists before the device can answer.
  void StartAfterFirstPaint();
  // The program's very first start (no settings file yet): the built-in simulator is the choice,
  // and after the first paint the device is looked for meanwhile; found, it replaces the
  // simulator and is kept in the settings file; not found, the simulator is kept there. Opening
  // the MIDI setup ends the search: the user chooses then.
  void FindDeviceOnFirstStart();
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  TfrmMain& Main() { return *main_; }
  backup::DeviceTransfers& Transfers() { return *transfers_; }
  // The library: opened when first used, never at start.
  library::LibraryKeeper& Library() { return *library_; }
  // The window itself, hidden or shown; nullptr for one that does not exist.
  widgets::TBorderlessWindow* WindowOf(Window window) const;

  // Tests answer "Das Gerät hat andere Werte als der Editor." here: true sends the editor's values.
  std::function<bool()> ChooseOnReconnect;

  void ShowWindow(Window window) override;
  void BackupDevice() override;
  void RestoreDevice() override;

  void RefreshSoundPanel() override;
  void ShowSystem() override;
  void ShowEffects() override;
  void ShowPercSetEntry(std::uint8_t slot) override;
  void SetLfoGroupEnabled(bool enabled) override;
  void LoadWaveList(int part) override;
  void ShowWaveList(int part) override;
  void ShowRomVersion(const std::string& text) override;

  // What undo and redo changed, shown by every window that shows it.
  void SoundChanged(int part) override;
  void EffectsChanged() override;
  void SystemChanged() override;
  void PercSetChanged() override;

 private:
  void CreateOtherWindows();
  // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in the window, and F1 for the guide.
  void AddHistoryKeys(QWidget* window);
  void HistoryChanged();
  // A backup or restore changed these: every window that shows them shows them again.
  void ShowTaken(const backup::TakenParts& taken);
  void FirstSearchFinished(const DeviceSearchResult& result);
  void UseFoundDevice(const DevicePair& pair, int attempt);
  // The set the perc set window edits: where a set from a file, a backup or the library goes.
  std::uint8_t PercSetShown() const;
  // What the windows make and fetch goes to the library; an entry of it is played on the device.
  void ConnectLibrary();
  // False where nothing went to the device (a restore declined).
  bool Audition(const library::Item& item);
  // Ports that name another device than the history's: its history starts anew.
  void PortsOpened();
  // The device said who it is, in answer to the program's own question.
  void DeviceIdentified();
  // One item of the start-up sync arrived: taken over what the user changed meanwhile.
  void TakeSynced(const backup::BackupItem& item, const backup::DeviceBackup& arrived, std::uint64_t askedAt);
  // After a reconnect: the device's values against the editor's; where they differ the user
  // chooses which stand.
  void WeighReconnected(const backup::BackupResult& result);
  void Say(const QString& text);

  OtherWindows otherWindows_;
  TDeviceState& state_;
  // Hears every message of the main window's ports from the start; keeps them only while the
  // monitor is shown.
  monitor::MonitorLog monitorLog_;
  std::unique_ptr<TfrmMain> main_;
  IncomingMessages incoming_;
  // The other windows, parentless top-levels like the main window; destroyed before it, since
  // they use its ports.
  std::map<Window, std::unique_ptr<widgets::TBorderlessWindow>> windows_;
  // The windows that show what the device sends, owned in windows_.
  TfrmSystem* frmSystem_ = nullptr;
  TfrmEffect* frmEffect_ = nullptr;
  TfrmPercSet* frmPercSet_ = nullptr;
  TfrmMixer* frmMixer_ = nullptr;
  TfrmHistory* frmHistory_ = nullptr;
  TfrmLibrary* frmLibrary_ = nullptr;
  std::unique_ptr<backup::DeviceTransfers> transfers_;
  std::unique_ptr<DeviceSearch> firstSearch_;
  std::unique_ptr<library::LibraryKeeper> library_;
  // The device whose history this is: its ports and its identity reply.
  std::string historyPorts_;
  std::string historyIdentity_;
  // The link came back after a loss: the next identity reply weighs the device's values.
  bool reconnected_ = false;
};

}  // namespace dazur
