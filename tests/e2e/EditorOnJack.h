#pragma once
// The whole application on the private JACK server, started in the folder of the shipped list
// files, its error boxes collected: the base of the end-to-end tests that drive the windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Application.h"
#include "app/ErrorGuard.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "editor/TfrmMain.h"
#include "midi/RtMidiBackend.h"

namespace dazur::test {

class EditorOnJack : public testing::Test {
 protected:
  void SetUp() override {
    if (!JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
    SetErrorShower([this](const QString& text) { errors << text; });
    previous = QDir::currentPath();
    QDir::setCurrent(DAZUR_DATA_DIR);
  }
  void TearDown() override {
    app.reset();
    SetErrorShower([](const QString&) {});
    if (!previous.isEmpty()) QDir::setCurrent(previous);
  }
  // The editor on these ports, started as the program starts, as JACK client clientName.
  TfrmMain& Start(const std::string& midiIn, const std::string& midiOut, const std::string& clientName) {
    SettingsFile settings(SettingsPath());
    settings.WriteSetting("MidiIn", midiIn);
    settings.WriteSetting("MidiOut", midiOut);
    auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, clientName);
    app = std::make_unique<Application>(state, backend, backend, settings);
    app->Main().FormCreate();
    return app->Main();
  }
  std::filesystem::path SettingsPath() const {
    return std::filesystem::path(settingsDir.path().toStdString()) / "dazur.ini";
  }
  template <typename T>
  T& WindowOf(Window window) {
    return *static_cast<T*>(app->WindowOf(window));
  }

  QString previous;
  QTemporaryDir settingsDir;
  QStringList errors;
  TDeviceState state;
  std::unique_ptr<Application> app;
};

// The same with a dazur-device of its own for each test, started before the test and stopped
// after it; no error box may have come up meanwhile.
class EditorWithDevice : public EditorOnJack {
 protected:
  explicit EditorWithDevice(std::string deviceName) : deviceName_(std::move(deviceName)) {}
  void SetUp() override {
    EditorOnJack::SetUp();
    if (IsSkipped()) return;
    device = std::make_unique<DeviceProcess>(deviceName_ + "-" + std::to_string(getpid()));
    ASSERT_TRUE(device->Ready());
  }
  void TearDown() override {
    EditorOnJack::TearDown();
    device.reset();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  }

  std::unique_ptr<DeviceProcess> device;

 private:
  std::string deviceName_;
};

}  // namespace dazur::test
