#include "backup/DeviceTransfers.h"

#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/ErrorText.h"
#include "app/LinkWatch.h"
#include "midi/TMidiOutput.h"
#include "app/Tr.h"

namespace dazur::backup {
namespace {

// A modal progress dialog: the editor repaints and answers, but takes no other command.
std::unique_ptr<QProgressDialog> Progress(QWidget* owner, const QString& title, int total) {
  auto dialog = std::make_unique<QProgressDialog>(
      title, QCoreApplication::translate("dazur::backup::DeviceTransfers", "Abbrechen"), 0, total, owner);
  dialog->setWindowTitle("dazur");
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setMinimumDuration(0);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setValue(0);
  return dialog;
}

// A value refused here was told once, at the start.
std::chrono::milliseconds SendPause(const SettingsFile& settings) {
  return SendPauseSetting(settings.ReadSetting("SendPause")).value;
}

// An item given up, named; one whose reply came with values no file can hold says so.
QString ItemText(const BackupItem& item, const BackupResult& result) {
  QString text = QString::fromStdString(ItemName(item));
  if (std::find(result.refused.begin(), result.refused.end(), item) != result.refused.end()) {
    text += " (" + QCoreApplication::translate("dazur::backup::DeviceTransfers", "Werte außerhalb ihres Bereichs") + ")";
  }
  return text;
}

}  // namespace

DeviceTransfers::DeviceTransfers(Links links)
    : links_(std::move(links)), self_(std::make_shared<DeviceTransfers*>(this)) {
  midi::TMidiOutput& output = links_.protocol.Output();
  // The port may outlive this object, or go first: the handler holds on to neither.
  output.Onmidioutput = [former = std::move(output.Onmidioutput), self = std::weak_ptr<DeviceTransfers*>(self_),
                         &output] {
    if (former) former();
    const std::shared_ptr<DeviceTransfers*> alive = self.lock();
    if (!alive) return;
    // Completions come in sending order: none pending means the last request is out too.
    if ((*alive)->backup_ && output.PendingLongMessages() == 0) (*alive)->backup_->RequestLeft();
  };
}

DeviceTransfers::~DeviceTransfers() = default;

bool DeviceTransfers::Ask(const QString& question) const {
  if (Confirm) return Confirm(question);
  QMessageBox box(QMessageBox::Question, "dazur", question, QMessageBox::Yes | QMessageBox::No, links_.owner);
  box.button(QMessageBox::Yes)->setText(tr("Ja"));
  box.button(QMessageBox::No)->setText(tr("Nein"));
  return box.exec() == QMessageBox::Yes;
}

bool DeviceTransfers::Take(const std::uint8_t* bytes, std::size_t count) {
  if (!backup_ || !backup_->Take(bytes, count)) return false;
  if (links_.replyTaken) links_.replyTaken();
  return true;
}

void DeviceTransfers::Sync(SyncMode mode) {
  if (Running() || !links_.protocol.PortsChosen()) return;
  syncing_ = true;
  syncMode_ = mode;
  backup_ = std::make_unique<BackupSequence>(
      [this](std::span<const std::uint8_t> payload) {
        askedAt_ = links_.editSerial ? links_.editSerial() : 0;
        sendingOwn_ = true;
        try {
          links_.protocol.SendRequest(payload);
        } catch (...) {
          sendingOwn_ = false;
          throw;
        }
        sendingOwn_ = false;
      },
      DeviceSettingsItems(), SyncReplyTimeout);
  backup_->OnFinished = [this](const BackupResult& result) { SyncFinished(result); };
  // Each item is taken as it arrives: a user who acts meanwhile edits on top of it.
  backup_->OnItemDone = [this](const BackupItem& item, bool received) {
    if (received && syncMode_ == SyncMode::Take && links_.synced) links_.synced(item, backup_->Fetched(), askedAt_);
  };
  backup_->Start();
}

void DeviceTransfers::GiveWay() {
  if (!syncing_ || sendingOwn_ || !backup_) return;
  backup_->Hold();
  if (!resume_) {
    resume_ = std::make_unique<QTimer>();
    resume_->setSingleShot(true);
    QObject::connect(resume_.get(), &QTimer::timeout, [this] { ResumeSync(); });
  }
  resume_->start(SyncResumeAfter);
  const QString unknown = links_.unknown ? links_.unknown() : QString();
  if (!unknown.isEmpty() && links_.say) {
    links_.say(tr("Noch nicht vom Gerät: %1").arg(unknown));
    saidUnknown_ = true;
  }
}

void DeviceTransfers::ResumeSync() {
  if (!syncing_ || !backup_) return;
  if (links_.userBusy && links_.userBusy()) {
    resume_->start(SyncResumeAfter);
    return;
  }
  backup_->Resume();
}

void DeviceTransfers::StopSync() {
  if (resume_) resume_->stop();
  if (syncing_ && !sendingOwn_ && backup_) backup_->Cancel();
}

void DeviceTransfers::SyncFinished(const BackupResult& result) {
  // Raised from inside the sequence: it goes once its call has returned.
  QTimer::singleShot(0, [done = std::shared_ptr<BackupSequence>(std::move(backup_))] {});
  syncing_ = false;
  if (resume_) resume_->stop();
  if (syncMode_ == SyncMode::Compare) {
    if (links_.compared) links_.compared(result);
    return;
  }
  if (!links_.say) return;
  if (result.Complete()) {
    // What was said of the parts not yet known is over.
    if (std::exchange(saidUnknown_, false)) links_.say(QString());
    return;
  }
  saidUnknown_ = false;
  // Stopped for a backup, a restore or new ports: what comes next speaks for itself.
  if (result.cancelled) return;
  QString missing;
  for (const BackupItem& item : result.missing) {
    missing += (missing.isEmpty() ? "" : ", ") + ItemText(item, result);
  }
  // A port that failed meanwhile is the link watch's to tell; the quiet sync only names the silent.
  if (result.error.empty()) links_.say(QString::fromStdString(Tr("dazur", kNoReplyText)) + ": " + missing);
}

void DeviceTransfers::Backup() {
  // The user's backup takes the place of a sync that runs.
  StopSync();
  if (Running()) return;
  if (!links_.protocol.PortsChosen()) throw std::runtime_error(tr("Keine MIDI-Ports gewählt").toStdString());
  const QString name = "dazur-backup-" + QDate::currentDate().toString(Qt::ISODate) + ".syx";
  const QString fileName = links_.dialogs.AskSave(tr("Gerät sichern"), FileKind::Syx, name, FileFolder::Backups);
  if (fileName.isEmpty()) return;

  backup_ = std::make_unique<BackupSequence>([this](std::span<const std::uint8_t> payload) {
    links_.protocol.SendRequest(payload);
  });
  auto dialog = Progress(links_.owner, tr("Gerät wird gesichert..."), static_cast<int>(backup_->Total()));
  QEventLoop loop;
  BackupResult result;
  backup_->OnProgress = [&](std::size_t number, std::size_t total, const BackupItem& item) {
    dialog->setLabelText(tr("%1 von %2: %3").arg(number).arg(total).arg(QString::fromStdString(ItemName(item))));
    dialog->setValue(static_cast<int>(number - 1));
  };
  backup_->OnFinished = [&](const BackupResult& finished) {
    result = finished;
    loop.quit();
  };
  QObject::connect(dialog.get(), &QProgressDialog::canceled, dialog.get(), [this] {
    if (backup_) backup_->Cancel();
  });
  backup_->Start();
  if (backup_->Running()) loop.exec();
  backup_.reset();
  dialog.reset();

  // What arrived is the device's truth, whatever becomes of the file; also when the port died.
  const TakenParts taken = TakeFetched(result.backup, links_.state, links_.percSetShown());
  if (taken.Any() && links_.show) links_.show(taken);
  if (!result.Complete()) {
    QString missing;
    for (const BackupItem& item : result.missing) missing += "\n  " + ItemText(item, result);
    QString why = result.cancelled ? tr("Die Sicherung wurde abgebrochen.") : tr("Nicht alles kam vom Gerät.");
    if (!result.error.empty()) {
      why += " " + tr("Der MIDI-Port meldet: %1").arg(QString::fromStdString(ErrorBoxText(result.error)));
    }
    if (result.backup.Empty()) {
      throw std::runtime_error((why + " " + tr("Es fehlt:") + missing).toStdString());
    }
    if (!Ask(why + " " + tr("Es fehlt:") + missing + "\n\n" + tr("Das Übrige trotzdem speichern?"))) return;
  }
  WriteSyxFile(fileName.toStdString(), result.backup);
  if (links_.backedUp) links_.backedUp(fileName, result.backup);
  if (links_.say) {
    const std::size_t total = AllItems().size();
    links_.say(result.Complete() ? tr("Gerät gesichert")
                                 : tr("Teilweise gesichert: %1 von %2").arg(total - result.missing.size()).arg(total));
  }
}

void DeviceTransfers::Restore() {
  StopSync();
  if (Running()) return;
  const QString fileName = links_.dialogs.AskOpen(tr("Gerät wiederherstellen"), FileKind::Syx, FileFolder::Backups);
  if (fileName.isEmpty()) return;
  // Checked whole before anything goes out.
  RestoreContents(ReadSyxFile(fileName.toStdString()));
}

bool DeviceTransfers::RestoreContents(const SyxContents& contents) {
  StopSync();
  if (Running()) return false;
  if (contents.messages.empty()) {
    throw std::runtime_error(tr("Die Datei enthält nichts für das Gerät.").toStdString());
  }
  if (!Ask(tr("Alle Einstellungen des Geräts werden überschrieben. Fortfahren?"))) return false;
  return Send(contents, true);
}

void DeviceTransfers::SendEditorState() {
  StopSync();
  if (Running()) return;
  DeviceBackup backup;
  backup.SetSystem(links_.state.SystemBlock);
  backup.SetEffects(links_.state.EffectBlock);
  for (int part = kKick; part <= kBass; ++part) {
    SoundDumpParameters sound;
    const SoundPartRecord& record = links_.state.PartRecord(part);
    std::copy(record.begin() + 1, record.end(), sound.begin());
    backup.sounds.at(part - 1u) = sound;
  }
  SyxContents contents{.backup = backup, .messages = BackupMessages(backup)};
  if (Send(contents, false) && links_.say) links_.say(tr("Editor-Stand gesendet"));
}

bool DeviceTransfers::Send(const SyxContents& contents, bool record) {

  RestoreSequence restore([this](std::span<const std::uint8_t> message) { links_.protocol.SendRaw(message); },
                          contents.messages, SendPause(links_.settings));
  auto dialog = Progress(links_.owner, tr("Gerät wird wiederhergestellt..."), static_cast<int>(restore.Total()));
  QEventLoop loop;
  RestoreResult result;
  restore.OnProgress = [&](std::size_t sent, std::size_t total) {
    // Every message is told; the dialog needs only a step now and then.
    if (sent % 8 != 0 && sent != total) return;
    dialog->setLabelText(tr("%1 von %2").arg(sent).arg(total));
    dialog->setValue(static_cast<int>(sent));
  };
  restore.OnFinished = [&](const RestoreResult& finished) {
    result = finished;
    loop.quit();
  };
  QObject::connect(dialog.get(), &QProgressDialog::canceled, dialog.get(), [&restore] { restore.Cancel(); });
  restore.Start();
  if (restore.Running()) loop.exec();
  dialog.reset();

  // The editor shows what went out, also when the restore ended early.
  const std::span<const Message> sent(contents.messages.data(), result.sent);
  const TDeviceState before = links_.state;
  const TakenParts taken = TakeSent(BackupOf(sent), links_.state, links_.percSetShown());
  if (result.sent > 0 && record && links_.restored) links_.restored(before, links_.percSetShown());
  if (taken.Any() && links_.show) links_.show(taken);
  if (!result.error.empty()) throw std::runtime_error(result.error);
  if (!record) return result.Complete();
  if (links_.say) {
    links_.say(result.Complete() ? tr("Gerät wiederhergestellt")
                                 : tr("Abbruch: %1 von %2").arg(result.sent).arg(result.total));
  }
  return true;
}

}  // namespace dazur::backup
