// The very first start, without a settings file: the editor starts on the built-in simulator and
// looks for the device after its first paint; what it finds becomes the choice and is kept.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "device/SimulatorLink.h"
#include "midi/CombinedMidiBackend.h"
#include "settings/TfrmMidi.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

class FirstStartTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    simulatorBackend->SetRecording(true);
  }
  // The program's start as main() makes it when there is no settings file.
  void Start() {
    ASSERT_FALSE(std::filesystem::exists(SettingsPath()));
    app = std::make_unique<Application>(state, devices, devices, SettingsFile(SettingsPath()),
                                        Application::OtherWindows::AfterFirstPaint);
    window = &app->Main();
    app->StartAfterFirstPaint();
    app->FindDeviceOnFirstStart();
  }
  // The device listens on output `listensOn` and answers on the one input.
  void DeviceAnswers(int listensOn = 0) {
    const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03, 0x07, 0xF7};
    backend->SetReceiver([this, reply, listensOn](int device, const std::uint8_t* bytes, std::size_t length) {
      if (device == listensOn && Bytes(bytes, bytes + length) == kIdentityRequest) backend->Inject(0, reply);
    });
  }
  QString Panel(int panel) const { return window->StatusBar()->PanelText(panel); }
  std::vector<Bytes> SentToSimulator() const {
    std::vector<Bytes> messages;
    for (const auto& m : simulatorBackend->Sent()) messages.push_back(m.bytes);
    return messages;
  }

  std::shared_ptr<midi::VirtualMidiBackend> simulatorBackend = std::make_shared<midi::VirtualMidiBackend>();
  device::SimulatorLink simulator{simulatorBackend};
  std::shared_ptr<midi::CombinedMidiBackend> devices = std::make_shared<midi::CombinedMidiBackend>(
      std::vector<midi::CombinedMidiBackend::Part>{{backend, backend}, {simulatorBackend, simulatorBackend}});
};

TEST_F(FirstStartTest, AFoundDeviceReplacesTheSimulatorAndIsKept) {
  DeviceAnswers();
  Start();
  EXPECT_EQ(Panel(0), "dazur Simulator");
  EXPECT_EQ(Panel(1), "dazur Simulator");
  test::ProcessPendingEvents();
  EXPECT_TRUE(Sent().empty()) << "nothing is asked before the window is on screen";

  window->show();
  auto* panel = window->StatusBar()->findChild<QLabel*>("StatusPanel3");
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return panel->accessibleName() == "Gerät gefunden: Device"; },
                                       std::chrono::milliseconds(5000)));
  EXPECT_TRUE(Panel(3).startsWith("Gerät gefunden: ")) << "as much of it as the panel holds";
  EXPECT_EQ(panel->toolTip(), "Gerät gefunden: Device");
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  EXPECT_EQ(Panel(0), "Device In");
  EXPECT_EQ(Panel(1), "Device");
  EXPECT_EQ(state.MidiOutName, "Device");
  EXPECT_TRUE(window->MidiOutput().IsOpen());
  EXPECT_TRUE(window->MidiInput().IsOpen());
  // The search's questions, then the editor's own on its new ports, answered.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return Panel(2) == "RomVers: 1.37"; }));
  // Identity requests only, but for the dump requests with which the editor fills its windows once
  // a device has answered.
  auto identities = [](const std::vector<Bytes>& sent) {
    std::vector<Bytes> asked;
    for (const Bytes& m : sent) {
      if (m.size() > 4 && m[4] == 0x52) continue;  // a dump request
      asked.push_back(m);
    }
    return asked;
  };
  // The search asks the device twice, the second time to be sure the answer was the device's.
  EXPECT_EQ(identities(Sent()), (std::vector<Bytes>{kIdentityRequest, kIdentityRequest, kIdentityRequest}));
  EXPECT_EQ(identities(SentToSimulator()), std::vector<Bytes>{kIdentityRequest})
      << "asked at the start only, never searched";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_F(FirstStartTest, WithNothingFoundTheSimulatorStaysAndIsKept) {
  Start();
  window->show();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return std::filesystem::exists(SettingsPath()); },
                                       std::chrono::milliseconds(5000)));
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=dazur Simulator\nMidiOut=dazur Simulator\n");
  EXPECT_EQ(state.MidiOutName, "dazur Simulator");
  EXPECT_TRUE(window->MidiOutput().IsOpen());
  EXPECT_EQ(Panel(2), "RomVers: 1.25") << "the simulator answered at the start";
  EXPECT_EQ(Panel(3), "");
  EXPECT_EQ(backend->OpenOutputs(), 0u) << "the search's ports are closed";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_F(FirstStartTest, OpeningTheMidiSetupEndsTheSearchAndTheUserChooses) {
  DeviceAnswers(1);
  backend->SetOutputNames({"Quiet", "Device"});  // the device is asked second
  Start();
  window->show();
  // Once the question to the first output went out, and the start's to the simulator: the
  // virtual system lets go of a port only when what was sent on it is done.
  ASSERT_TRUE(test::ProcessEventsUntil([&] {
    return !Sent().empty() && backend->InFlight() == 0 && window->MidiOutput().PendingLongMessages() == 0;
  }));
  bool searchEnded = false;
  QTimer::singleShot(0, [&] {
    auto* setup = window->findChild<TfrmMidi*>();
    searchEnded = setup != nullptr && backend->OpenOutputs() == 0;
    if (setup) setup->reject();
  });
  QTest::mouseClick(Find<QToolButton>("btMidi"), Qt::LeftButton);
  EXPECT_TRUE(searchEnded) << "no port of the search is open while the user chooses";
  test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(800));
  EXPECT_EQ(Sent(), std::vector<Bytes>{kIdentityRequest}) << "the device was never asked";
  EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "nothing was chosen: nothing kept";
  EXPECT_EQ(state.MidiOutName, "dazur Simulator");
  EXPECT_EQ(Panel(3), "");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

// Two devices; the one asked first answers after 600 ms, in the second one's window and before
// the second one's own answer. Its reply is not the second output's answer.
TEST_F(FirstStartTest, ADeviceAnsweringLateIsNotTakenForTheNextOnesAnswer) {
  backend->SetOutputNames({"Late", "Device"});
  backend->SetInputNames({"Late In", "Device In"});
  const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03, 0x07, 0xF7};
  backend->SetReceiver([this, reply](int device, const std::uint8_t* bytes, std::size_t length) {
    if (Bytes(bytes, bytes + length) != kIdentityRequest) return;
    const auto after = std::chrono::milliseconds(device == 0 ? 600 : 250);
    QTimer::singleShot(after, Qt::PreciseTimer, [backend = backend, device, reply] {
      backend->Inject(static_cast<unsigned>(device), reply);
    });
  });
  Start();
  window->show();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return std::filesystem::exists(SettingsPath()); },
                                       std::chrono::milliseconds(5000)));
  EXPECT_EQ(SettingsText(), "[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  EXPECT_EQ(state.MidiInName, "Device In");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

}  // namespace
}  // namespace dazur
