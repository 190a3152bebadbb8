// Undo over a real MIDI system: an edit, a file load and a random sound reach dazur-device, and
// undoing all three leaves the device's memory as it was before them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include "e2e/EditorOnJack.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "editor/SoundFiles.h"
#include "editor/TfrmMain.h"
#include "editor/TfrmRndSound.h"
#include "midi/RtMidiBackend.h"

namespace dazur {
namespace {

class HistoryEndToEnd : public test::EditorOnJack {};

TEST_F(HistoryEndToEnd, UndoingAnEditAFileLoadAndARandomSoundRestoresTheDevicesMemory) {
  test::DeviceProcess device("dazur-e2e-hist-" + std::to_string(getpid()));
  ASSERT_TRUE(device.Ready());
  TfrmMain& window = Start(device.OutPort(), device.InPort(), "dazur-e2e-hist");
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000));
  window.SelectPart(kBass);
  // What the device holds: byte 1 is set by every dump that arrives.
  auto fetch = [&] {
    state.PartRecord(kBass)[1] = 0;
    window.btGetSoundClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[1] == 1; }, 3000));
    return state.PartRecord(kBass);
  };
  const SoundPartRecord before = fetch();

  // An edit, a file load, a random sound.
  QTest::keyClick(window.Slider("slbReso"), Qt::Key_End);
  SoundPartRecord file = before;
  file[0] = kBass;
  file[12] = 3;   // cutoff
  file[23] = 77;  // LFO depth
  const std::string path = settingsDir.filePath("bass.dzr").toStdString();
  TDeviceState holder;
  holder.PartRecord(kBass) = file;
  WriteSoundFile(holder, path, kBass);
  window.FileDialogs().RunDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
  window.btOpenClick();
  window.btRndClick();
  auto& random = WindowOf<TfrmRndSound>(Window::RndSound);
  for (const char* control : {"chkAccent", "chkAttack", "chkLFORate"}) random.Box(control)->setChecked(true);
  random.btnOKClick();
  ASSERT_EQ(window.Edits().history().Size(), 4u) << "the fetch, the edit, the load, the random sound";
  ASSERT_NE(fetch(), before) << "the device holds the changes";

  // The fetch just made is an entry too: undo it, then the three changes.
  for (int i = 0; i < 4; ++i) window.btUndoClick();
  const SoundPartRecord after = fetch();
  for (std::size_t byte = 3; byte <= 30; ++byte) {
    if (byte == 27 || byte == 29) continue;  // not carried by a dump
    EXPECT_EQ(after[byte], before[byte]) << "byte " << byte;
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A device that answers late: the user edits Kick while the sync's Kick reply is on its way. The
// reply is taken under the edit, the rest is fetched afterwards, and undo gives the device its
// own value back rather than the editor's placeholder.
TEST_F(HistoryEndToEnd, AnEditDuringTheStartUpSyncKeepsTheLateReplyAndUndoSendsTheDevicesValue) {
  test::DeviceProcess device("dazur-e2e-late-" + std::to_string(getpid()), {"--reply-delay", "300"});
  ASSERT_TRUE(device.Ready());
  TfrmMain& window = Start(device.OutPort(), device.InPort(), "dazur-e2e-late");
  DeviceEdits& edits = window.Edits();
  // The effects have arrived: the Kick request is out and its reply on its way.
  ASSERT_TRUE(QTest::qWaitFor([&] { return edits.UnknownText().rfind("Kick", 0) == 0 &&
                                           edits.UnknownText().find("Effekte") == std::string::npos; },
                              5000))
      << edits.UnknownText();
  constexpr std::size_t kLevelByte = 0x03 + 1, kCutoffByte = 0x0B + 1;
  QTest::keyClick(window.Slider("slbLevel"), Qt::Key_Right);
  ASSERT_EQ(state.PartRecord(kKick)[kLevelByte], 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edits.UnknownText().empty() && !app->Transfers().Syncing(); }, 8000))
      << "the rest is fetched once the user is idle: " << edits.UnknownText();
  EXPECT_EQ(state.PartRecord(kKick)[kCutoffByte], 127) << "the late reply was taken";
  EXPECT_EQ(state.PartRecord(kKick)[kLevelByte], 1) << "under the user's edit";

  window.btUndoClick();
  EXPECT_EQ(state.PartRecord(kKick)[kLevelByte], 100);
  state.PartRecord(kKick)[kLevelByte] = 0;
  window.btGetSoundClick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kKick)[kLevelByte] == 100; }, 3000))
      << "the device holds its own level again";
}

}  // namespace
}  // namespace dazur
