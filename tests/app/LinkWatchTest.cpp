// The main window's link line: a device that goes away, a reply that does not come, and a start
// that opens the ports only after the window is on screen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <algorithm>

#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

using test::Bytes;
// Counted to tell whether a start or a reconnection asked who is there, and how often.
const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
// Injected as the device's answer; its version must appear in the status bar as "RomVers: 1.25".
const Bytes kIdentityReply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};
constexpr std::chrono::milliseconds kWait{4000};  // longer than a poll or the reply timeout

class LinkWatchTest : public test::MainWindowFixture {
 protected:
  // The third status panel, found by its object name, shows the link state.
  QLabel* LinkPanel() const { return window->StatusBar()->findChild<QLabel*>("StatusPanel3"); }
  // Compares the accessible name, which keeps the full text even when the shown text is shortened
  // to fit.
  bool PanelSays(const QString& text) const { return LinkPanel()->accessibleName() == text; }
  // How many sent messages equal exactly these bytes.
  long Count(const Bytes& message) const {
    const auto sent = Sent();
    return std::count(sent.begin(), sent.end(), message);
  }
};

TEST_F(LinkWatchTest, ALostDeviceIsShownOnceRefusesEditsAndIsFoundAgainByItself) {
  TfrmMain& w = OpenConnected();
  w.show();
  EXPECT_EQ(LinkPanel()->text(), "");
  // Removing the output from the backend is all the watch gets; nothing tells the window, so it
  // must notice by polling.
  backend->Unplug("Device");
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return PanelSays("Device getrennt"); }));
  EXPECT_EQ(LinkPanel()->text(), "Device getrennt");
  EXPECT_EQ(LinkPanel()->toolTip(), "Device getrennt");
  // Panel 1 still shows the output's name while the link panel reports the loss.
  EXPECT_EQ(w.StatusBar()->PanelText(1), "Device") << "the name panels stay as they are";

  // An edit meets the port's error instead of vanishing, and the state keeps the old value.
  widgets::TSlider* level = w.Slider("slbLevel");
  // One step on the level slider tries to send an edit, which meets the lost port and reports its
  // error.
  QTest::keyClick(level, Qt::Key_Right);
  EXPECT_EQ(errors, QStringList{"Das MIDI-Gerät ist nicht mehr verbunden."});
  EXPECT_TRUE(Sent().empty());
  // The level is wire parameter 0x03 and sits one byte further on in the part record, at index 4.
  constexpr std::uint8_t kLevelWire = 0x03, kLevelByte = kLevelWire + 1;
  EXPECT_EQ(state.PartRecord(kKick)[kLevelByte], 0);

  // Putting the name back is enough: within kWait the watch reopens the port and sends one
  // identity request.
  backend->SetOutputNames({"Device"});
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return PanelSays("Wieder verbunden"); }, kWait));
  EXPECT_EQ(LinkPanel()->text(), "Wieder verbunden");
  EXPECT_FALSE(w.MidiOutput().IsLost());
  EXPECT_EQ(Count(kIdentityRequest), 1) << "asked who is there, as after a start";
  // The failed edit still moved the slider to 1, so this step sends 2.
  QTest::keyClick(level, Qt::Key_Right);  // the slider stands at 1 since the failed edit
  EXPECT_EQ(Sent().back(), Edit(kKick, kLevelWire, 2));
  EXPECT_EQ(state.PartRecord(kKick)[kLevelByte], 2);
}

TEST_F(LinkWatchTest, ClosingLostPortsEndsTheWatchWithoutAskingAnything) {
  TfrmMain& w = OpenConnected();
  backend->Unplug("Device");
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return PanelSays("Device getrennt"); }));
  // Closing the ports while the device is lost must end the watch, so the device's return neither
  // reopens them nor sends anything.
  w.ClosePorts();  // as the MIDI setup does
  backend->SetOutputNames({"Device"});
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return PanelSays(""); }, kWait));  // the poll that ends the watch
  test::ProcessPendingEvents();
  EXPECT_TRUE(Sent().empty()) << "no identity request into closed ports";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_FALSE(w.MidiOutput().IsOpen());
}

TEST_F(LinkWatchTest, ALongNameGivesWaySoThatTheLossStaysReadable) {
  backend->SetOutputNames({"A Rather Long Device Name On Some Bus:midi_playback_1"});
  WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=A Rather Long Device Name On Some Bus:midi_playback_1\n");
  TfrmMain& w = Open(true);
  w.show();
  backend->Unplug("A Rather Long Device Name On Some Bus:midi_playback_1");
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return LinkPanel()->text().endsWith(" getrennt"); }));
  EXPECT_TRUE(LinkPanel()->text().startsWith("A Rather")) << LinkPanel()->text().toStdString();
  // The shown text is cut to the panel's width yet keeps its start and the " getrennt" ending; the
  // accessible name keeps the whole port name.
  EXPECT_LE(LinkPanel()->fontMetrics().horizontalAdvance(LinkPanel()->text()), LinkPanel()->contentsRect().width());
  EXPECT_EQ(LinkPanel()->accessibleName(), "A Rather Long Device Name On Some Bus:midi_playback_1 getrennt");
}

TEST_F(LinkWatchTest, ARequestWithoutReplySaysSoUntilAReplyComes) {
  TfrmMain& w = OpenConnected();
  w.btGetSoundClick();
  test::ProcessPendingEvents();
  // Right after the request the panel is still empty; it speaks only once the reply timeout has
  // passed, within kWait.
  EXPECT_TRUE(PanelSays("")) << "not before the reply is due";
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return PanelSays("keine Antwort"); }, kWait));

  // The injected reply counts only while an identity reply is expected, so the test sets that as a
  // request would.
  w.State().ExpectedReply = kReplyIdentity;
  backend->Inject(0, kIdentityReply);
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return PanelSays(""); }));
  EXPECT_EQ(w.StatusBar()->PanelText(2), "RomVers: 1.25");
}

TEST_F(LinkWatchTest, TheProgramsStartOpensThePortsOnlyOnceTheWindowIsPainted) {
  WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
  TfrmMain& w = Open();
  // Fills the name panels at once but leaves opening the ports until the window is shown.
  w.FormCreateAfterFirstPaint();
  EXPECT_EQ(w.StatusBar()->PanelText(1), "Device") << "the names are there at once";
  EXPECT_FALSE(w.MidiOutput().IsOpen());
  EXPECT_FALSE(w.MidiInput().IsOpen());
  EXPECT_TRUE(Sent().empty());

  w.show();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return w.MidiInput().IsOpen(); }));
  EXPECT_TRUE(w.MidiOutput().IsOpen());
  // Exactly one message, sent only after both ports were open.
  EXPECT_EQ(Sent(), std::vector<Bytes>{kIdentityRequest}) << "ports first, then the identity request";
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LinkWatchTest, AnAbsentDeviceAtTheStartIsStillReportedAfterThePaint) {
  WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Gone\n");
  TfrmMain& w = Open();
  w.FormCreateAfterFirstPaint();
  w.show();
  // The missing output is reported after the window is shown, not by FormCreateAfterFirstPaint
  // itself.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !errors.isEmpty(); }));
  EXPECT_EQ(errors, QStringList{"MIDI output Device Gone not installed."});
  EXPECT_TRUE(w.MidiInput().IsOpen()) << "the input opens on its own";
  EXPECT_TRUE(Sent().empty()) << "the identity request is skipped";
}

TEST_F(LinkWatchTest, ADeviceThatAppearsAfterTheStartIsConnectedAndAskedWhoItIs) {
  WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Later\n");
  TfrmMain& w = Open();
  w.FormCreateAfterFirstPaint();
  w.show();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return PanelSays("Warte auf Later"); }));
  EXPECT_FALSE(w.MidiOutput().IsOpen());
  EXPECT_EQ(Count(kIdentityRequest), 0);

  // Adding the name lets the waiting watch open the port; the panel then goes empty rather than
  // saying "Wieder verbunden", as there was no earlier link.
  backend->SetOutputNames({"Device", "Later"});
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return w.MidiOutput().IsOpen(); }, kWait));
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return Count(kIdentityRequest) == 1; }));
  EXPECT_TRUE(PanelSays("")) << "connected for the first time: nothing to say";
  EXPECT_EQ(w.StatusBar()->PanelText(1), "Later");
}

}  // namespace
}  // namespace dazur
