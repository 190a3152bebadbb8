// The test notes over a real MIDI system: whatever the user clicks, every note-on that reaches
// dazur-device is ended by a note-off on its channel and note, and choosing parts sends nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "e2e/EditorOnJack.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "editor/TfrmMain.h"
#include "midi/RtMidiBackend.h"

namespace dazur {
namespace {

class TestNotesEndToEnd : public test::EditorOnJack {
 protected:
  QPushButton* Button(const char* name) const { return app->Main().findChild<QPushButton*>(name); }
};

TEST_F(TestNotesEndToEnd, EveryNoteThatReachedTheDeviceEndsAndChoosingPartsSendsNothing) {
  test::DeviceProcess device("dazur-e2e-notes-" + std::to_string(getpid()), {"--verbose"});
  ASSERT_TRUE(device.Ready());
  TfrmMain& window = Start(device.OutPort(), device.InPort(), "dazur-e2e-notes");
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000));
  // Sounds whose gates and filter types differ, so that going through the parts flips the radio
  // buttons on the way.
  for (int part = kKick; part <= kBass; ++part) {
    window.SelectPart(part);
    window.btGetSoundClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(part)[1] == 1; }, 3000)) << part;
    if (part == kSnare || part == kBass) {
      QTest::mouseClick(window.findChild<QRadioButton*>("rdbVCAGateOn"), Qt::LeftButton);
    }
  }
  QTest::mouseClick(window.findChild<QRadioButton*>("rdbHP12"), Qt::LeftButton);
  ASSERT_EQ(state.PartRecord(kBass)[10], 2);
  device.TakeReceived(300);

  for (const char* part : {"btKick", "btSnare", "btHihat", "btPerc", "btBass", "btKick"}) {
    QTest::mouseClick(Button(part), Qt::LeftButton);
  }
  EXPECT_EQ(device.TakeReceived(500), QStringList{}) << "choosing each part in turn sends nothing";

  QTest::mouseClick(Button("btPlayNote"), Qt::LeftButton);
  QTest::mouseClick(Button("btBass"), Qt::LeftButton);
  QTest::mouseClick(Button("btStopNote"), Qt::LeftButton);
  QTest::mouseClick(Button("btPlayNote"), Qt::LeftButton);
  QTest::mouseClick(Button("btSnare"), Qt::LeftButton);
  QTest::mouseClick(Button("btAllNotesOff"), Qt::LeftButton);
  const QStringList received = device.TakeReceived();
  // Each note-on's channel and key, counted up by its on and down by its off.
  std::map<QString, int> sounding;
  int noteOns = 0;
  for (const QString& message : received) {
    const QStringList bytes = message.split(' ');
    ASSERT_GE(bytes.size(), 3) << message.toStdString();
    const int status = bytes[0].toInt(nullptr, 16);
    const QString key = QString::number(status & 0x0F) + "/" + bytes[1];
    if ((status & 0xF0) == 0x90) {
      ++noteOns;
      ++sounding[key];
    } else if ((status & 0xF0) == 0x80 && sounding[key] > 0) {
      --sounding[key];
    }
  }
  EXPECT_EQ(noteOns, 2) << received.join(", ").toStdString();
  for (const auto& [key, count] : sounding) EXPECT_EQ(count, 0) << "still sounding: " << key.toStdString();
  EXPECT_TRUE(received.contains("B4 7B 00")) << "All Notes Off reached the device";
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

}  // namespace
}  // namespace dazur
