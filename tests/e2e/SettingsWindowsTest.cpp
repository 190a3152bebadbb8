// The effects, system and mixer windows against dazur-device over a real MIDI system: GET shows
// the device's values, and an edit in each window reaches the device's memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>

#include "device/SimulatedDevice.h"
#include "e2e/DeviceProcess.h"
#include "e2e/EditorOnJack.h"
#include "settings/TfrmEffect.h"
#include "settings/TfrmMixer.h"
#include "settings/TfrmSystem.h"

namespace dazur {
namespace {

// Each test starts the editor against the fixture's device and waits for its identity reply before
// the test body runs.
class SettingsWindowsE2e : public test::EditorWithDevice {
 protected:
  SettingsWindowsE2e() : EditorWithDevice("dazur-e2e-settings") {}
  void SetUp() override {
    EditorWithDevice::SetUp();
    // After a skip or a fatal failure in the base, there is no device to start the editor against,
    // and gtest does not run the test body either.
    if (IsSkipped() || HasFatalFailure()) return;
    Start(device->OutPort(), device->InPort(), "dazur-e2e-settings");
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.RomVersion == "1.25"; }, 3000)) << "identity reply";
  }

  // Compared with what GET brings back.
  const device::SimulatedDevice factory;  // what the device holds after its start
};

TEST_F(SettingsWindowsE2e, EffectsGetShowsTheDevicesValuesAndAnEditReachesIt) {
  auto& w = WindowOf<TfrmEffect>(Window::Effect);
  // The byte is first set to a different value (100 stores 101; 255 wraps to 0), so the wait
  // succeeds only once a dump has rewritten it.
  const auto fetched = [&](std::size_t byte, std::uint8_t value) {
    state.EffectBlock[byte] = static_cast<std::uint8_t>(value + 1);  // forget it here
    w.btnGetClick();
    return QTest::qWaitFor([&] { return state.EffectBlock[byte] == value; }, 3000);
  };
  // Block byte 8 is wire index 9 + 8 = 0x11, the Fx2Rate value the label check below reads.
  ASSERT_TRUE(fetched(8, factory.effects[9 + 8]));
  for (const EffectSlider& row : kEffectSliders) {
    EXPECT_EQ(state.EffectBlock[row.blockByte], factory.effects[row.wire]) << row.control;
  }
  EXPECT_EQ(w.ValueLabel("slbFx2Rate")->text(), QString::number(factory.effects[0x11]));
  // The Fx1 type list's index comes from wire byte 0x09, which is block byte 0.
  EXPECT_EQ(w.TypeList(kFx1Types)->currentIndex(), factory.effects[0x09]);

  w.Slider("slbFx2Rate")->SetPosition(99);
  QTest::keyClick(w.Slider("slbFx2Rate"), Qt::Key_Right);
  // From position 99, Right makes 100; the same block byte 8 is read back from the device.
  EXPECT_TRUE(fetched(8, 100)) << "the device keeps the edit";
  EXPECT_EQ(w.ValueLabel("slbFx2Rate")->text(), "100");
}

TEST_F(SettingsWindowsE2e, SystemGetShowsTheDevicesValuesAndAnEditReachesIt) {
  auto& w = WindowOf<TfrmSystem>(Window::System);
  const auto fetched = [&](std::size_t byte, std::uint8_t value) {
    state.SystemBlock[byte] = static_cast<std::uint8_t>(value + 1);
    w.btnGetClick();
    return QTest::qWaitFor([&] { return state.SystemBlock[byte] == value; }, 3000);
  };
  ASSERT_EQ(factory.system[1], 1) << "the device starts with local control on";
  ASSERT_TRUE(fetched(1, 1));
  EXPECT_TRUE(w.Button(0, 1)->isChecked()) << "Local On";
  // The channel is shown one-based: a stored 0 is shown as 1.
  EXPECT_EQ(w.lblSysChannelWert->text(), QString::number(factory.system[0] + 1));

  // As button row 0 goes with system byte 1 (Local), row 7 goes with byte 8, which the fetch below
  // checks.
  w.Button(7, 1)->click();  // Metronom On
  EXPECT_TRUE(fetched(8, 1)) << "the device keeps the edit";
  EXPECT_TRUE(w.Button(7, 1)->isChecked());
}

TEST_F(SettingsWindowsE2e, AMixerEditReachesTheDevice) {
  auto& mixer = WindowOf<TfrmMixer>(Window::Mixer);
  mixer.FormShow();
  mixer.Slider("slbVolBass")->SetPosition(27);  // value 100
  // One step up takes the Bass volume from 100 to 101; the mixer writes it into byte 8 of the Bass
  // record.
  QTest::keyClick(mixer.Slider("slbVolBass"), Qt::Key_Up);
  ASSERT_EQ(state.PartRecord(kBass)[8], 101);
  // Read it back from the device: forget it here, then fetch the Bass sound.
  state.PartRecord(kBass)[8] = 0;
  app->Main().SelectPart(kBass);
  app->Main().btGetSoundClick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return state.PartRecord(kBass)[8] == 101; }, 3000));
  // The main window shows the same byte as its mix level, so the fetched value appears there too.
  EXPECT_EQ(app->Main().ValueLabel("slbMixLevel")->text(), "101");
}

}  // namespace
}  // namespace dazur
