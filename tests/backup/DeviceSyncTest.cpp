// The editor fills its windows with the device's values once the device has said who it is:
// quietly (only requests go out, no history entry), each sound the part's compare reference; a
// part without a reply stays as it was; a GET of the user's own takes the sync's place.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QAbstractButton>
#include <atomic>
#include <mutex>

#include "app/Application.h"
#include "app/ErrorGuard.h"
#include "app/SysexProtocol.h"
#include "device/SimulatedDevice.h"
#include "device/SimulatorLink.h"
#include "editor/TfrmMain.h"
#include "widgets/TSlider.h"
#include "midi/VirtualMidiBackend.h"

namespace dazur {
namespace {

using Message = std::vector<std::uint8_t>;

bool IsRequest(const Message& m) {
  return m == Message(std::begin(sysex::kIdentityRequest), std::end(sysex::kIdentityRequest)) ||
         (m.size() > 5 && m[4] == sysex::kDumpRequest);
}
bool IsSoundRequest(const Message& m, std::uint8_t part) {
  return m.size() > 6 && m[4] == sysex::kDumpRequest && m[5] == 0x01 && m[6] == part;
}

// A simulated device behind the virtual backend that the test can listen to and silence.
class DeviceSyncTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorShower([this](const QString& text) { errors << text; });
    backend->SetOutputNames({device::kSimulatorName});
    backend->SetInputNames({device::kSimulatorName});
    backend->SetRecording(false);
    backend->SetReceiver([this](int, const std::uint8_t* bytes, std::size_t length) {
      std::vector<Message> replies;
      {
        std::lock_guard lock(mutex);
        received.emplace_back(bytes, bytes + length);
        if (silentPart != 0 && IsSoundRequest(received.back(), silentPart)) return;
        replies = device.Receive(bytes, length);
        if (heldPart != 0 && IsSoundRequest(received.back(), heldPart)) {
          held = replies;
          return;
        }
      }
      for (const Message& reply : replies) backend->Inject(0, reply);
    });
    device.parts[kBass - 1][0x0B] = 33;  // cutoff
    device.parts[kSnare - 1][0x0B] = 44;
    device.effects[0x0A] = 99;           // FX1 level
    device.system[8] = 1;                // metronome: a switch the editor's placeholder has off
  }
  void TearDown() override {
    backend->SetReceiver(nullptr);
    app.reset();
    SetErrorShower([](const QString&) {});
  }
  void Start(const char* autoSync) {
    SettingsFile settings(std::filesystem::path(folder.path().toStdString()) / "dazur.ini");
    settings.WriteSetting("MidiIn", device::kSimulatorName);
    settings.WriteSetting("MidiOut", device::kSimulatorName);
    if (autoSync) settings.WriteSetting("AutoSync", autoSync);
    app = std::make_unique<Application>(state, backend, backend, settings);
    app->Transfers().SyncReplyTimeout = std::chrono::milliseconds(100);
    app->Main().FormCreate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion != "?.???"; }, 2000));
    errors.clear();  // no list files here: not what these tests are about
  }
  bool SyncDone() {
    return QTest::qWaitFor([&] { return !app->Transfers().Syncing(); }, 3000);
  }
  // Every value the sync fetches has arrived.
  bool AllKnown() {
    return QTest::qWaitFor(
        [&] { return !app->Transfers().Syncing() && app->Main().Edits().UnknownText().empty(); }, 3000);
  }
  std::vector<Message> Received() {
    std::lock_guard lock(mutex);
    return received;
  }

  QTemporaryDir folder;
  std::shared_ptr<midi::VirtualMidiBackend> backend = std::make_shared<midi::VirtualMidiBackend>();
  std::mutex mutex;
  device::SimulatedDevice device;
  std::vector<Message> received;
  std::uint8_t silentPart = 0;
  std::uint8_t heldPart = 0;  // its reply waits in held until the test lets it go
  std::vector<Message> held;
  TDeviceState state;
  std::unique_ptr<Application> app;
  QStringList errors;
};

TEST_F(DeviceSyncTest, AfterTheIdentityEveryWindowShowsTheDevicesValuesAndNothingIsSentBack) {
  Start(nullptr);  // on when the settings do not say
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[12] == 33; }, 3000));
  ASSERT_TRUE(SyncDone());
  EXPECT_EQ(state.PartRecord(kSnare)[12], 44);
  EXPECT_EQ(state.EffectBlock[1], 99);
  EXPECT_EQ(state.SystemBlock[8], 1);
  QTest::qWait(50);
  // The identity request and the seven dump requests, nothing else: the system window took its
  // flipped switch without echoing it.
  const std::vector<Message> sent = Received();
  EXPECT_EQ(sent.size(), 8u);
  for (const Message& m : sent) EXPECT_TRUE(IsRequest(m)) << "sent back: " << m.size() << " bytes";
  DeviceEdits& edits = app->Main().Edits();
  EXPECT_EQ(edits.history().Size(), 0u) << "what the device holds is no edit";
  EXPECT_EQ(edits.Reference(kBass), state.PartRecord(kBass)) << "compare plays the device's own sound";
  EXPECT_EQ(state.ExpectedReply, kReplyIdentity);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(DeviceSyncTest, TurnedOffNothingIsFetched) {
  Start("0");
  QTest::qWait(200);
  EXPECT_FALSE(app->Transfers().Syncing());
  EXPECT_EQ(Received().size(), 1u) << "the identity request only";
  EXPECT_EQ(state.PartRecord(kBass)[12], 0);
}

TEST_F(DeviceSyncTest, APartWithoutAReplyStaysAsItWasAndTheStatusBarSaysSo) {
  silentPart = kSnare;
  Start(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[12] == 33; }, 3000));
  ASSERT_TRUE(SyncDone());
  EXPECT_EQ(state.PartRecord(kSnare)[12], 0) << "the parts after the silent one are fetched all the same";
  EXPECT_EQ(app->Main().StatusBar()->PanelText(3), "keine Antwort: Sound Snare");
  const std::vector<Message> sent = Received();
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Message& m) { return IsSoundRequest(m, kSnare); }), 2)
      << "asked once more, then given up";
}

TEST_F(DeviceSyncTest, AGetOfTheUsersOwnGoesOutAfterTheSyncsRequestAndIsTakenAsTheUsers) {
  // The sync's first request goes out inside the event loop after the identity; the user's GET
  // TEMP comes before its reply is handled.
  Start(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app->Transfers().Syncing(); }, 2000));
  QTest::mouseClick(app->Main().findChild<QAbstractButton*>("btGetSound"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app->Main().Edits().history().Size() == 1; }, 2000))
      << "the user's dump is taken as the user's, once";
  ASSERT_TRUE(SyncDone()) << "the sync goes on once the user is done";
  EXPECT_EQ(app->Main().Edits().history().Size(), 1u);
  EXPECT_EQ(state.PartRecord(kBass)[12], 33) << "and fetched what it had not yet";
}

// The device answers a part's request before it gets the user's edit; the answer arrives after
// it. The answer is taken (the edit stays on top of it), the sync fetches the rest once the user
// is idle, and undo gives the device's own value back.
TEST_F(DeviceSyncTest, AnEditDuringTheSyncStaysOnTopOfTheReplyAlreadyOnItsWay) {
  device.parts[kKick - 1][0x03] = 107;  // level
  device.parts[kKick - 1][0x0B] = 24;   // cutoff
  device.parts[kKick - 1][0x0C] = 16;   // resonance
  heldPart = kKick;
  Start(nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard lock(mutex);
        return !held.empty();
      },
      2000));
  widgets::TSlider* level = app->Main().Slider("slbLevel");
  level->setFocus();
  QTest::keyClick(level, Qt::Key_Right);  // from the placeholder 0 to 1
  constexpr std::size_t kLevelByte = 0x03 + 1;
  ASSERT_EQ(state.PartRecord(kKick)[kLevelByte], 1);
  {
    std::lock_guard lock(mutex);
    for (const Message& reply : held) backend->Inject(0, reply);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kKick)[12] == 24; }, 2000))
      << "the reply on its way is taken, not dropped";
  EXPECT_EQ(state.PartRecord(kKick)[13], 16);
  EXPECT_EQ(state.PartRecord(kKick)[kLevelByte], 1) << "the user's edit went out after the request";
  EXPECT_EQ(app->Main().ValueLabel("slbCutoff")->text(), "24");
  ASSERT_TRUE(SyncDone());
  EXPECT_EQ(state.PartRecord(kSnare)[12], 44) << "the rest is fetched once the user is idle";
  EXPECT_EQ(state.PartRecord(kBass)[12], 33);
  EXPECT_EQ(app->Main().Edits().UnknownText(), "");

  app->Main().btUndoClick();
  EXPECT_EQ(state.PartRecord(kKick)[kLevelByte], 107) << "undo gives back what the device held";
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard lock(mutex);
        return device.parts[kKick - 1][0x03] == 107;
      },
      2000));
}

TEST_F(DeviceSyncTest, UndoNeverSendsAValueTheEditorNeverHad) {
  // Kick never answers: its values before the user's edit are not known.
  silentPart = kKick;
  Start(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app->Transfers().Syncing(); }, 2000));
  app->Main().Edits().SetSoundParameter(kKick, 0x03, 4, 33);
  ASSERT_TRUE(SyncDone());
  EXPECT_EQ(state.PartRecord(kSnare)[12], 44) << "the others are fetched after the edit";
  const std::size_t before = Received().size();
  app->Main().btUndoClick();
  QTest::qWait(50);
  EXPECT_EQ(Received().size(), before) << "nothing is sent";
  EXPECT_EQ(state.PartRecord(kKick)[4], 33);
  EXPECT_EQ(app->Main().Edits().history().Index(), 1u);
  EXPECT_TRUE(app->Main().StatusBar()->PanelText(3).contains("Kick")) << app->Main().StatusBar()->PanelText(3).toStdString();
}

TEST_F(DeviceSyncTest, IdentityRepliesNobodyAskedForChangeNothing) {
  Start(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Received().size() == 8 && !app->Transfers().Syncing(); }, 3000))
      << "the identity request and the sync's seven";
  const std::size_t before = Received().size();
  const Message reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x09, 0x00, 0x09, 0x09, 0xF7};
  for (int i = 0; i < 20; ++i) backend->Inject(0, reply);
  QTest::qWait(300);
  EXPECT_FALSE(app->Transfers().Syncing());
  EXPECT_EQ(Received().size(), before) << "no sync, no request";
  EXPECT_NE(state.RomVersion, "9.099") << "the version the program asked for stays";
}

TEST_F(DeviceSyncTest, AnotherDeviceStartsTheHistoryAnew) {
  backend->SetOutputNames({device::kSimulatorName, "Other"});
  Start(nullptr);
  ASSERT_TRUE(AllKnown());
  app->Main().Edits().SetSoundParameter(kBass, 0x0B, 12, 70);
  ASSERT_EQ(app->Main().Edits().history().Size(), 1u);
  // The user chooses the other device in the MIDI setup, as its OK does.
  TfrmMain& main = app->Main();
  // As the setup does once the port has handed its last message over.
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.MidiOutput().PendingLongMessages() == 0; }, 2000));
  main.ClosePorts();
  state.MidiOutName = "Other";
  main.OpenPorts();
  EXPECT_EQ(main.Edits().history().Size(), 0u);
  EXPECT_EQ(main.StatusBar()->PanelText(3), "Anderes Gerät: der Verlauf beginnt neu");
  backend->SetRecording(true);
  backend->ClearSent();
  main.btUndoClick();
  EXPECT_TRUE(backend->Sent().empty()) << "nothing of the old device's history reaches this one";
}

// The device went away and came back with other values: the user chooses which stand counts.
TEST_F(DeviceSyncTest, AReconnectWithOtherValuesAsksOnceWhichStandCounts) {
  for (const bool sendEditors : {true, false}) {
    SCOPED_TRACE(sendEditors ? "Editor-Stand senden" : "Gerätestand übernehmen");
    {
      std::lock_guard lock(mutex);
      device.parts[kBass - 1][0x0B] = 33;
    }
    Start(nullptr);
    ASSERT_TRUE(AllKnown());
    app->Main().Edits().SetSoundParameter(kBass, 0x0B, 12, 70);
    int asked = 0;
    app->ChooseOnReconnect = [&] {
      ++asked;
      return sendEditors;
    };
    backend->Unplug(device::kSimulatorName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->Main().MidiOutput().IsLost(); }, 2000));
    {
      std::lock_guard lock(mutex);
      device.parts[kBass - 1][0x0B] = 90;  // it lost the edit while away
    }
    backend->SetOutputNames({device::kSimulatorName});
    backend->SetInputNames({device::kSimulatorName});
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1; }, 5000));
    if (sendEditors) {
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            std::lock_guard lock(mutex);
            return device.parts[kBass - 1][0x0B] == 70;
          },
          3000));
      EXPECT_EQ(state.PartRecord(kBass)[12], 70);
      EXPECT_EQ(app->Main().Edits().history().Size(), 1u);
      EXPECT_EQ(app->Main().StatusBar()->PanelText(3), "Editor-Stand gesendet");
    } else {
      EXPECT_EQ(app->Main().StatusBar()->PanelText(3), "Wieder verbunden");
      EXPECT_EQ(state.PartRecord(kBass)[12], 90);
      ASSERT_EQ(app->Main().Edits().history().Size(), 2u);
      EXPECT_EQ(EntryName(app->Main().Edits().history().At(1)), "Gerätestand übernommen");
      app->Main().btUndoClick();
      EXPECT_EQ(state.PartRecord(kBass)[12], 70);
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            std::lock_guard lock(mutex);
            return device.parts[kBass - 1][0x0B] == 70;
          },
          3000));
    }
    QTest::qWait(100);
    EXPECT_EQ(asked, 1) << "asked once";
    app.reset();
    state = TDeviceState{};
  }
}

}  // namespace
}  // namespace dazur
