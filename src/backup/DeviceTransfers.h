#pragma once
// DeviceTransfers: "Gerät sichern..." and "Gerät wiederherstellen..." as the user runs them. A
// backup asks for a file, fetches the whole device with a progress dialog that can cancel, writes
// what arrived and makes the editor show it; a restore checks a .syx whole, asks once, sends it
// paced by the settings' SendPause and makes the editor show what went out. A sync fetches the
// system, the effects and the five sounds quietly in the background, so that every window shows
// the device's values rather than placeholders. While a backup or a sync runs, the input port's
// messages come here first.
#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/DeviceState.h"
#include "app/SettingsFile.h"
#include "app/SysexProtocol.h"
#include "backup/BackupSequence.h"
#include "backup/BackupState.h"
#include "backup/RestoreSequence.h"
#include "editor/FileDialogs.h"

class QWidget;

namespace dazur::backup {

class DeviceTransfers {
  Q_DECLARE_TR_FUNCTIONS(dazur::backup::DeviceTransfers)

 public:
  struct Links {
    TDeviceState& state;
    SysexProtocol& protocol;
    FileDialogs& dialogs;
    const SettingsFile& settings;
    QWidget* owner;
    // The set the perc set window edits: the one whose table a backup or restore fills.
    std::function<std::uint8_t()> percSetShown;
    // What changed, for the windows to show; the records taken are the parts' new references.
    std::function<void(const TakenParts& taken)> show;
    // A reply was taken: the link's watch must not say "keine Antwort".
    std::function<void()> replyTaken;
    // A restore went out: the state before it, and the set whose table it filled.
    std::function<void(const TDeviceState& before, std::uint8_t set)> restored;
    // A line for the status bar.
    std::function<void(const QString& text)> say;
    // A backup was written to this file.
    std::function<void(const QString& fileName, const DeviceBackup& backup)> backedUp;
    // The edits' count of changes sent, read as each of the sync's requests leaves.
    std::function<std::uint64_t()> editSerial;
    // One item of the sync arrived: the device's values, in answer to a request that left when
    // the edits' count was askedAt. Taken by the edits, shown by the windows.
    std::function<void(const BackupItem& item, const DeviceBackup& arrived, std::uint64_t askedAt)> synced;
    // A comparing sync ended: what the device holds, for the editor to weigh against its own.
    std::function<void(const BackupResult& result)> compared;
    // The user is in the middle of something (a mouse button held): the sync waits for its end.
    std::function<bool()> userBusy;
    // "Kick, Snare": what the windows know only placeholders of.
    std::function<QString()> unknown;
  };
  // Hears the output's completions while it lives (TMidiOutput::Onmidioutput, handed on to
  // whoever had it before), so that a request's reply is awaited from its departure. Either of
  // the two may go first.
  explicit DeviceTransfers(Links links);
  ~DeviceTransfers();
  DeviceTransfers(const DeviceTransfers&) = delete;
  DeviceTransfers& operator=(const DeviceTransfers&) = delete;

  void Backup();
  void Restore();
  // How a sync uses what it fetched: taken item by item as it arrives (the start, new ports), or
  // only weighed against the editor's values once all arrived (after a reconnect, where the
  // editor's values may be the ones the user wants).
  enum class SyncMode { Take, Compare };
  // Starts the quiet fetch unless a backup or sync runs or no ports are chosen. What arrives is
  // taken (each part's reference, nothing sent back, no history entry); a part without a reply
  // stays as it was and the status bar says "keine Antwort".
  void Sync(SyncMode mode = SyncMode::Take);
  // Something of the user's own (an edit, a GET) is about to go out: a running sync sends no
  // further request until the user is done, but still takes the reply to the one already sent,
  // since the user's message goes out after it. Then it fetches the rest.
  void GiveWay();
  // The ports close, or a backup or restore takes over: a running sync ends here; what arrived
  // was taken.
  void StopSync();
  // How long the user must be idle before a sync that gave way goes on.
  std::chrono::milliseconds SyncResumeAfter{400};
  // A restore of what a .syx held (read from a file or kept elsewhere): asks once, then sends it.
  // False where nothing was sent: the user said no, or a transfer was already running.
  bool RestoreContents(const SyxContents& contents);
  // The editor's system, effects and five sounds to the device, paced as a restore, without a
  // question and without a history entry: the editor's values are the ones that count.
  void SendEditorState();
  // A message from the input port: true when a running backup or sync took it.
  bool Take(const std::uint8_t* bytes, std::size_t count);
  bool Running() const { return backup_ != nullptr; }
  bool Syncing() const { return syncing_; }

  // How long a sync waits for each reply before it asks once more; tests shorten it.
  std::chrono::milliseconds SyncReplyTimeout = BackupSequence::kReplyTimeout;
  // Tests answer the questions here in place of the user.
  std::function<bool(const QString& question)> Confirm;

 private:
  bool Ask(const QString& question) const;
  // Sends the messages paced, with a progress dialog; record makes it a restore in the history.
  bool Send(const SyxContents& contents, bool record);
  void SyncFinished(const BackupResult& result);
  void ResumeSync();
  Links links_;
  std::unique_ptr<BackupSequence> backup_;
  bool syncing_ = false;
  SyncMode syncMode_ = SyncMode::Take;
  std::uint64_t askedAt_ = 0;
  bool saidUnknown_ = false;
  std::unique_ptr<QTimer> resume_;
  // The sync's own requests go out through the same protocol and must not make it give way.
  bool sendingOwn_ = false;
  // What the output's completion handler reaches this object by; gone with it.
  std::shared_ptr<DeviceTransfers*> self_;
};

}  // namespace dazur::backup
