#include "app/Application.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QShortcut>
#include <QTimer>
#include <utility>

#include "app/AfterFirstPaint.h"
#include "app/ErrorGuard.h"
#include "editor/TfrmHelp.h"
#include "app/ErrorText.h"
#include "device/SimulatorLink.h"
#include "editor/TfrmInfo.h"
#include "editor/TfrmMain.h"
#include "editor/TfrmRndSound.h"
#include "history/TfrmHistory.h"
#include "monitor/TfrmMonitor.h"
#include "library/TfrmLibrary.h"
#include "pad/TfrmPad.h"
#include "settings/TfrmEffect.h"
#include "settings/TfrmMixer.h"
#include "settings/TfrmPercSet.h"
#include "settings/TfrmSystem.h"
#include "widgets/FlatControls.h"

namespace dazur {

Application::Application(TDeviceState& state, std::shared_ptr<midi::MidiOutBackend> outBackend,
                         std::shared_ptr<midi::MidiInBackend> inBackend, SettingsFile settings,
                         OtherWindows otherWindows)
    : otherWindows_(otherWindows),
      state_(state),
      main_(std::make_unique<TfrmMain>(state, std::move(outBackend), std::move(inBackend), std::move(settings),
                                       *this)),
      incoming_(state, *this) {
  main_->MidiInput().OnMidiInput = [this] { RunGuarded([this] { incoming_.MidiInputMidiInput(main_->MidiInput()); }); };
  // The monitor's two taps: where sends go out and where what came in is handed on.
  main_->MidiOutput().OnSent = [this](const std::uint8_t* bytes, std::size_t length, const char* error) {
    monitorLog_.Sent({bytes, length}, error);
  };
  incoming_.OnReceived = [this](const std::uint8_t* bytes, std::uint16_t count) {
    monitorLog_.Received({bytes, count});
  };
  incoming_.OnReceivedFate = [this](bool taken) { monitorLog_.ReceivedFate(taken); };
  incoming_.OnReplyTaken = [this] { main_->ReplyTaken(); };
  DeviceEdits& edits = main_->Edits();
  edits.SetViews(this);
  // Steps made while a mouse button is held belong to one gesture, however slowly it moves.
  edits.GestureHeld = [] { return QGuiApplication::mouseButtons() != Qt::NoButton; };
  edits.OnHistoryChanged = [this] { HistoryChanged(); };
  // The windows show placeholders until the device told its values: undo must not send them.
  edits.ForgetAll();
  edits.OnRefused = [this](const std::string& text) { Say(QString::fromStdString(text)); };
  library_ = std::make_unique<library::LibraryKeeper>(library::Library::DefaultFile(), main_->Settings());
  incoming_.OnSoundReplaced = [this, &edits](int part, const SoundPartRecord& before) {
    edits.SoundReplaced(part, before);
    library_->Keep(library::FromDevice(part, state_.PartRecord(part), QDateTime::currentDateTime()));
  };
  incoming_.OnPercSetReplaced = [&edits](std::uint8_t set, const PercSet& before) {
    edits.PercSetReplaced(set, before);
  };
  AddHistoryKeys(main_.get());
  transfers_ = std::make_unique<backup::DeviceTransfers>(backup::DeviceTransfers::Links{
      .state = state_,
      .protocol = main_->Protocol(),
      .dialogs = main_->FileDialogs(),
      .settings = main_->Settings(),
      .owner = main_.get(),
      .percSetShown = [this] { return PercSetShown(); },
      .show = [this](const backup::TakenParts& taken) { ShowTaken(taken); },
      .replyTaken = [this] { main_->ReplyTaken(); },
      .restored = [this](const TDeviceState& before, std::uint8_t set) { main_->Edits().DeviceReplaced(before, set); },
      .say = [this](const QString& text) {
        main_->StatusBar()->SetPanelText(3, text);
        main_->StatusBar()->setToolTip(text);
      },
      .backedUp = [this](const QString& fileName, const backup::DeviceBackup& backup) {
        library_->Keep(library::FromFile(library::BackupItem(backup), QFile::encodeName(fileName).toStdString()));
      },
      .editSerial = [this] { return main_->Edits().Serial(); },
      .synced = [this](const backup::BackupItem& item, const backup::DeviceBackup& arrived,
                       std::uint64_t askedAt) { TakeSynced(item, arrived, askedAt); },
      .compared = [this](const backup::BackupResult& result) { WeighReconnected(result); },
      .userBusy = [] { return QGuiApplication::mouseButtons() != Qt::NoButton; },
      .unknown = [this] { return QString::fromStdString(main_->Edits().UnknownText()); },
  });
  ConnectLibrary();
  incoming_.Intercept = [this](const std::uint8_t* bytes, std::uint16_t count) {
    return transfers_->Take(bytes, count);
  };
  main_->Protocol().BeforeSend = [this] { transfers_->GiveWay(); };
  main_->Protocol().BeforeIdentityRequest = [this] { transfers_->StopSync(); };
  // The MIDI setup closes the ports: a sync must not go on asking through them.
  QObject::connect(main_.get(), &TfrmMain::MidiSetupOpening, main_.get(), [this] { transfers_->StopSync(); });
  QObject::connect(main_.get(), &TfrmMain::PortsOpened, main_.get(), [this] { PortsOpened(); });
  QObject::connect(main_.get(), &TfrmMain::LinkBack, main_.get(), [this](bool firstTime) {
    reconnected_ = !firstTime;
    if (!firstTime) Say(QCoreApplication::translate("Application", "Wieder verbunden"));
  });
  incoming_.OnDeviceIdentified = [this] { DeviceIdentified(); };
  // Closing the main window ends the program: the windows beside it go with it, so none is
  // left on screen with the program still running behind it.
  QObject::connect(main_.get(), &QDialog::finished, main_.get(), [this] {
    // The edited sound goes back to the device before the program ends.
    RunGuarded([this] { main_->ReleaseCompare(); });
    for (auto& [kind, window] : windows_) {
      if (window->isVisible()) window->close();
    }
  });
  if (otherWindows_ == OtherWindows::WithMain) CreateOtherWindows();
}

void Application::StartAfterFirstPaint() {
  main_->FormCreateAfterFirstPaint();
  if (otherWindows_ == OtherWindows::WithMain) return;
  // Installed after the ports' step, so it sees the first paint before it (Qt asks the newest
  // event filter first) and every window exists before the device can answer.
  RunAfterFirstPaint(*main_, [this] { RunGuarded([this] { CreateOtherWindows(); }); });
}

void Application::FindDeviceOnFirstStart() {
  // As the settings would have said: the device that is always there.
  state_.MidiInName = device::kSimulatorName;
  state_.MidiOutName = device::kSimulatorName;
  main_->StatusBar()->SetPanelText(0, QString::fromStdString(state_.MidiInName));
  main_->StatusBar()->SetPanelText(1, QString::fromStdString(state_.MidiOutName));
  firstSearch_ = std::make_unique<DeviceSearch>(main_->OutBackend(), main_->InBackend(),
                                                std::vector<std::string>{device::kSimulatorName});
  firstSearch_->OnFinished = [this](const DeviceSearchResult& result) {
    // Handled once the search's own calls have returned, so that it can be let go of.
    QTimer::singleShot(0, main_.get(), [this, result] { RunGuarded([&] { FirstSearchFinished(result); }); });
  };
  QObject::connect(main_.get(), &TfrmMain::MidiSetupOpening, main_.get(), [this] {
    if (firstSearch_) firstSearch_->Cancel();
  });
  // Behind the ports' opening and the other windows: queued once more after the first paint.
  RunAfterFirstPaint(*main_, [this] {
    QTimer::singleShot(0, main_.get(), [this] {
      if (firstSearch_) firstSearch_->Start();
    });
  });
}

void Application::FirstSearchFinished(const DeviceSearchResult& result) {
  firstSearch_.reset();
  // The user opened the setup meanwhile and chooses there.
  if (result.cancelled) return;
  if (!result.found.empty()) {
    UseFoundDevice(result.found.front(), 0);
    return;
  }
  // Nothing found: the simulator stays the choice, from now on as a kept one.
  main_->Settings().WriteSettings({{"MidiIn", state_.MidiInName}, {"MidiOut", state_.MidiOutName}});
}

void Application::UseFoundDevice(const DevicePair& pair, int attempt) {
  try {
    main_->ClosePorts();
  } catch (const std::exception&) {
    // A message to the simulator is still on its way: once more in a moment.
    constexpr int kAttempts = 20;
    if (attempt + 1 < kAttempts) {
      QTimer::singleShot(50, main_.get(), [this, pair, attempt] {
        RunGuarded([&] { UseFoundDevice(pair, attempt + 1); });
      });
      return;
    }
    throw;
  }
  state_.MidiInName = pair.input;
  state_.MidiOutName = pair.output;
  widgets::TStatusBar* bar = main_->StatusBar();
  bar->SetPanelText(0, QString::fromStdString(state_.MidiInName));
  bar->SetPanelText(1, QString::fromStdString(state_.MidiOutName));
  const QString found = QCoreApplication::translate("Application", "Gerät gefunden: %1")
                            .arg(QString::fromStdString(pair.output));
  // A long name gives way at its end; the whole text is the panel's tooltip and accessible name.
  if (auto* panel = bar->findChild<QLabel*>(QStringLiteral("StatusPanel3"))) {
    const int room = panel->contentsRect().width() - 2 * panel->margin() - 4;
    bar->SetPanelText(3, QFontMetrics(panel->font()).elidedText(found, Qt::ElideRight, room));
    panel->setToolTip(found);
    panel->setAccessibleName(found);
  }
  std::string unwritten;
  try {
    main_->Settings().WriteSettings({{"MidiIn", state_.MidiInName}, {"MidiOut", state_.MidiOutName}});
  } catch (const std::exception& error) {
    unwritten = ErrorBoxText(error.what());
  }
  main_->OpenPorts();
  state_.CapabilityFlags = "00";
  state_.RomVersion = "?.???";
  bar->SetPanelText(2, QString::fromStdString("RomVers: " + state_.RomVersion));
  main_->Protocol().RequestIdentity();
  if (!unwritten.empty()) {
    throw std::runtime_error(unwritten + "\n" +
                             QCoreApplication::translate("Application",
                                                         "Die gefundenen Ports gelten nur bis zum Programmende")
                                 .toStdString());
  }
}

void Application::Say(const QString& text) {
  main_->StatusBar()->SetPanelText(3, text);
  main_->StatusBar()->setToolTip(text);
}

void Application::PortsOpened() {
  const std::string ports = state_.MidiInName + "\n" + state_.MidiOutName;
  if (ports == historyPorts_) return;
  const bool first = historyPorts_.empty();
  historyPorts_ = ports;
  historyIdentity_.clear();
  if (first) return;
  // Nothing of the old device's history may reach this one, nor its values count as this one's.
  const bool hadHistory = main_->Edits().history().Size() > 0;
  main_->Edits().StartAnew();
  reconnected_ = false;
  if (hadHistory) Say(QCoreApplication::translate("Application", "Anderes Gerät: der Verlauf beginnt neu"));
}

void Application::DeviceIdentified() {
  // The same ports may lead to another device (a cable moved): its identity tells.
  const std::string& identity = state_.ReceivedHex;
  if (!historyIdentity_.empty() && identity != historyIdentity_) {
    const bool hadHistory = main_->Edits().history().Size() > 0;
    main_->Edits().StartAnew();
    reconnected_ = false;
    if (hadHistory) Say(QCoreApplication::translate("Application", "Anderes Gerät: der Verlauf beginnt neu"));
  }
  historyIdentity_ = identity;
  const backup::DeviceTransfers::SyncMode mode =
      std::exchange(reconnected_, false) ? backup::DeviceTransfers::SyncMode::Compare
                                         : backup::DeviceTransfers::SyncMode::Take;
  if (!AutoSyncSetting(main_->Settings().ReadSetting("AutoSync")).value) return;
  // Once the device said who it is (at start, after a reconnect, after new ports), the windows
  // are filled with its values; after the reply has been handled, not inside it.
  QTimer::singleShot(0, main_.get(), [this, mode] {
    RunGuarded([this, mode] {
      main_->ReleaseCompare();
      transfers_->Sync(mode);
    });
  });
}

void Application::TakeSynced(const backup::BackupItem& item, const backup::DeviceBackup& arrived,
                             std::uint64_t askedAt) {
  DeviceEdits& edits = main_->Edits();
  switch (item.kind) {
    case kReplySystem:
      if (const auto block = arrived.System()) edits.TakeSystem(*block, askedAt);
      if (frmSystem_) frmSystem_->ShowSystemQuietly();
      break;
    case kReplyEffects:
      if (const auto block = arrived.Effects()) edits.TakeEffects(*block, askedAt);
      if (frmEffect_) frmEffect_->ShowEffects();
      break;
    case kReplySound: {
      const int part = item.number;
      if (part < kKick || part > kBass || !arrived.sounds.at(part - 1u)) return;
      edits.TakeSound(part, *arrived.sounds.at(part - 1u), askedAt);
      if (part == state_.CurrentPart) main_->RefreshSoundPanel();
      if (frmMixer_) frmMixer_->FormShow();
      break;
    }
    default:
      return;
  }
  main_->HistoryChanged();
  if (frmHistory_) frmHistory_->HistoryChanged();
}

void Application::WeighReconnected(const backup::BackupResult& result) {
  TDeviceState told = state_;
  const backup::TakenParts taken = backup::TakeFetched(result.backup, told, PercSetShown());
  const bool differs = told.PartRecords != state_.PartRecords || told.EffectBlock != state_.EffectBlock ||
                       told.SystemBlock != state_.SystemBlock;
  DeviceEdits& edits = main_->Edits();
  auto know = [&] {
    for (int part = kKick; part <= kBass; ++part) {
      if (taken.sounds.at(part - 1u)) edits.KnowSound(part);
    }
    if (taken.effects) edits.KnowEffects();
    if (taken.system) edits.KnowSystem();
  };
  if (!differs) {
    know();
    return;
  }
  QMessageBox box(QMessageBox::Question, "dazur",
                  QCoreApplication::translate("Application", "Das Gerät hat andere Werte als der Editor."),
                  QMessageBox::NoButton, main_.get());
  QPushButton* send =
      box.addButton(QCoreApplication::translate("Application", "Editor-Stand senden"), QMessageBox::AcceptRole);
  QPushButton* take =
      box.addButton(QCoreApplication::translate("Application", "Gerätestand übernehmen"), QMessageBox::RejectRole);
  box.setDefaultButton(send);
  box.setEscapeButton(send);
  if (ChooseOnReconnect) {
    ChooseOnReconnect() ? send->click() : take->click();
  } else {
    box.exec();
  }
  if (box.clickedButton() == take) {
    // One entry: undo gives the editor's values back to the device.
    const TDeviceState before = state_;
    backup::TakeFetched(result.backup, state_, PercSetShown());
    edits.DeviceReplaced(before, PercSetShown(), EditCause::DeviceTaken);
    know();
    ShowTaken(taken);
    HistoryChanged();
    return;
  }
  // The editor's records go to the device, as a restore sends them; what the device sends back
  // of them later is what the editor holds.
  transfers_->SendEditorState();
}

void Application::CreateOtherWindows() {
  if (!windows_.empty()) return;
  // In the order of creation of the original windows; each exists once for the whole run.
  DeviceEdits& edits = main_->Edits();
  auto system = std::make_unique<TfrmSystem>(state_, main_->Protocol(), edits);
  frmSystem_ = system.get();
  windows_[Window::System] = std::move(system);
  auto effect = std::make_unique<TfrmEffect>(state_, main_->Protocol(), edits);
  frmEffect_ = effect.get();
  windows_[Window::Effect] = std::move(effect);
  auto percSet = std::make_unique<TfrmPercSet>(state_, main_->Protocol(), edits, main_->Notes(),
                                                main_->FileDialogs());
  frmPercSet_ = percSet.get();
  windows_[Window::PercSet] = std::move(percSet);
  windows_[Window::Info] = std::make_unique<TfrmInfo>();
  auto mixer = std::make_unique<TfrmMixer>(state_, edits);
  frmMixer_ = mixer.get();
  windows_[Window::Mixer] = std::move(mixer);
  auto random = std::make_unique<TfrmRndSound>(state_, edits, *this,
                                               [this] { return main_->WaveFieldCount(); }, &main_->Settings());
  main_->OnAgain = [w = random.get()] { w->btnAgainClick(); };
  // The boxes offered follow the part, so that DO never varies what the part does not have.
  QObject::connect(main_.get(), &TfrmMain::PartChanged, random.get(), [w = random.get()] { w->FormShow(); });
  windows_[Window::RndSound] = std::move(random);
  windows_[Window::Pad] = std::make_unique<TfrmPad>(state_, main_->MidiOutput());
  auto history = std::make_unique<TfrmHistory>(edits.history());
  frmHistory_ = history.get();
  frmHistory_->OnGoTo = [this](std::size_t index) { main_->GoToHistory(index); };
  const EntryLists lists{.waves = &state_.WaveLists, .instruments = &frmPercSet_->InstrumentNames()};
  frmHistory_->SetLists(lists);
  main_->SetHistoryLists(lists);
  windows_[Window::History] = std::move(history);
  windows_[Window::Help] = std::make_unique<TfrmHelp>(*this);
  auto midiMonitor = std::make_unique<monitor::TfrmMonitor>(monitorLog_);
  midiMonitor->RememberFoldersIn(&main_->Settings());
  windows_[Window::Monitor] = std::move(midiMonitor);
  auto library = std::make_unique<TfrmLibrary>(*library_, &main_->Settings());
  frmLibrary_ = library.get();
  frmLibrary_->OnAudition = [this](const library::Entry&, const library::Item& item) { return Audition(item); };
  windows_[Window::Library] = std::move(library);
  auto keep = [this](const library::Addition& addition) { library_->Keep(addition); };
  static_cast<TfrmRndSound*>(windows_[Window::RndSound].get())->OnKeep = keep;
  frmPercSet_->OnKeep = keep;
  for (auto& [kind, window] : windows_) AddHistoryKeys(window.get());
}

Application::~Application() {
  firstSearch_.reset();
  windows_.clear();
  main_.reset();
}

widgets::TBorderlessWindow* Application::WindowOf(Window window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

void Application::ShowWindow(Window window) {
  widgets::TBorderlessWindow* shown = WindowOf(window);
  if (!shown) return;
  shown->CentreOn(main_.get());
  if (shown->isModal()) {
    shown->exec();
    return;
  }
  // A minimised window comes back as it was before, then to the front.
  if (shown->isMinimized()) {
    shown->setWindowState((shown->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  }
  shown->show();
  shown->raise();
  shown->activateWindow();
}

void Application::RefreshSoundPanel() { main_->RefreshSoundPanel(); }
void Application::SetLfoGroupEnabled(bool enabled) { main_->SetLfoGroupEnabled(enabled); }
void Application::LoadWaveList(int part) { main_->LoadWaveList(part); }
void Application::ShowWaveList(int part) { main_->ShowWaveList(part); }
void Application::ShowRomVersion(const std::string& text) { main_->ShowRomVersion(text); }

// No dump arrives before the windows exist (they are built before the ports open); the checks
// keep an early call harmless all the same.
void Application::BackupDevice() { transfers_->Backup(); }

void Application::RestoreDevice() { transfers_->Restore(); }

void Application::ShowTaken(const backup::TakenParts& taken) {
  DeviceEdits& edits = main_->Edits();
  for (int part = kKick; part <= kBass; ++part) {
    if (!taken.sounds[static_cast<std::size_t>(part - 1)]) continue;
    // The device's own sound now: what compare plays against the edits to come.
    edits.SetReference(part, state_.PartRecord(part));
    edits.KnowSound(part);
  }
  if (taken.effects) edits.KnowEffects();
  if (taken.system) edits.KnowSystem();
  main_->RefreshSoundPanel();
  main_->HistoryChanged();
  if (frmMixer_) frmMixer_->FormShow();
  if (taken.effects && frmEffect_) frmEffect_->ShowEffects();
  // Taken quietly: the device holds these values already.
  if (taken.system && frmSystem_) frmSystem_->ShowSystemQuietly();
  if (taken.percSet && frmPercSet_) frmPercSet_->ShowPercSetEntry(state_.CurNote);
}

std::uint8_t Application::PercSetShown() const {
  return frmPercSet_ ? frmPercSet_->CurPercSet() : state_.PartRecord(kPercussion)[kWaveRecordByte];
}

void Application::ConnectLibrary() {
  library_->Say = [this](const QString& text) {
    // The panel shows what fits; its tooltip and accessible name the whole text.
    widgets::TStatusBar* bar = main_->StatusBar();
    auto* panel = bar->findChild<QLabel*>(QStringLiteral("StatusPanel3"));
    const int room = panel ? panel->contentsRect().width() - 2 * panel->margin() - 4 : 0;
    bar->SetPanelText(3, panel && room > 0 ? QFontMetrics(panel->font()).elidedText(text, Qt::ElideMiddle, room) : text);
    if (panel) panel->setAccessibleName(text);
    bar->setToolTip(text);
  };
  library_->ReportError = [](const QString& text) { ShowError(text); };
  library_->Changed = [this] {
    if (frmLibrary_) frmLibrary_->LibraryChanged();
  };
  main_->OnKeep = [this](const library::Addition& addition) { library_->Keep(addition); };
}

bool Application::Audition(const library::Item& item) {
  switch (item.kind) {
    case library::Kind::Sound:
      main_->TakeSound(item.part, library::RecordOf(item), EditCause::Library);
      main_->PlayTestNote();  // heard at once, as Play Note plays it
      return true;
    case library::Kind::PercSet:
      // To the set the perc set window shows, as a set file loads.
      main_->Edits().SetPercSet(PercSetShown(), library::PercSetOf(item), EditCause::Library);
      PercSetChanged();
      return true;
    case library::Kind::Backup:
      main_->ReleaseCompare();
      return transfers_->RestoreContents(library::BackupOf(item));  // asks first
  }
  return false;
}

void Application::AddHistoryKeys(QWidget* window) {
  const std::pair<QKeySequence, void (TfrmMain::*)()> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Z), &TfrmMain::btUndoClick},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TfrmMain::btRedoClick},
      {QKeySequence(Qt::CTRL | Qt::Key_Y), &TfrmMain::btRedoClick},
  };
  for (const auto& [sequence, action] : keys) {
    auto* shortcut = new QShortcut(sequence, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, Guarded([this, a = action] { (main_.get()->*a)(); }));
  }
  // The guide from wherever the user is.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, window, Guarded([this] { ShowWindow(Window::Help); }));
}

void Application::HistoryChanged() {
  main_->HistoryChanged();
  if (frmHistory_) frmHistory_->HistoryChanged();
}

void Application::SoundChanged(int part) {
  if (part == state_.CurrentPart) main_->RefreshSoundPanel();
  if (frmMixer_) frmMixer_->FormShow();
}
void Application::EffectsChanged() {
  if (frmEffect_) frmEffect_->ShowEffects();
}
void Application::SystemChanged() {
  if (frmSystem_) frmSystem_->ShowSystemQuietly();
}
void Application::PercSetChanged() {
  if (frmPercSet_) frmPercSet_->ShowPercSetEntry(state_.CurNote);
}

void Application::ShowSystem() {
  main_->Edits().KnowSystem();
  if (frmSystem_) frmSystem_->ShowSystem();
}
void Application::ShowEffects() {
  main_->Edits().KnowEffects();
  if (frmEffect_) frmEffect_->ShowEffects();
}
void Application::ShowPercSetEntry(std::uint8_t slot) {
  if (frmPercSet_) frmPercSet_->ShowPercSetEntry(slot);
}

}  // namespace dazur
