#pragma once
// The application with its windows, the main window wired to the virtual MIDI backend in a folder of its own: list files present,
// a settings file, the bytes sent and the error boxes collected.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Application.h"
#include "app/ErrorGuard.h"
#include "editor/TfrmMain.h"
#include "midi/VirtualMidiBackend.h"
#include "support/EventLoop.h"

namespace dazur::test {

using Bytes = std::vector<std::uint8_t>;

class MainWindowFixture : public testing::Test {
 protected:
  void SetUp() override {
    previousDir = QDir::currentPath();
    ASSERT_TRUE(folder.isValid());
    QDir::setCurrent(folder.path());
    for (const char* name : {"WaveKick", "WaveKickExt", "WaveSnare", "WaveSnareExt", "WaveHihat", "WaveHihatExt",
                             "WaveBass", "WaveBassExt", "WavePerc", "WavePercExt"}) {
      WriteList(name, std::string(name).ends_with("Ext") ? 6 : 4);
    }
    SetErrorShower([this](const QString& text) { errors << text; });
  }
  void TearDown() override {
    app.reset();
    window = nullptr;
    SetErrorShower([](const QString&) {});
    QDir::setCurrent(previousDir);
  }

  void WriteList(const std::string& name, int lines) {
    std::ofstream out(name);
    for (int i = 0; i < lines; ++i) out << name << ' ' << i << '\n';
  }
  std::filesystem::path SettingsPath() const { return std::filesystem::path(folder.path().toStdString()) / "dazur.ini"; }
  void WriteSettings(const std::string& text) { std::ofstream(SettingsPath()) << text; }
  std::string SettingsText() const {
    std::ifstream in(SettingsPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Builds the application and its windows; with start, runs the start-up as the program does.
  TfrmMain& Open(bool start = false) {
    app = std::make_unique<Application>(state, backend, backend, SettingsFile(SettingsPath()));
    window = &app->Main();
    if (start) window->FormCreate();
    return *window;
  }
  // The window with both ports open on the virtual device, as after a start with settings.
  TfrmMain& OpenConnected() {
    WriteSettings("[Settings]\nMidiIn=Device In\nMidiOut=Device\n");
    TfrmMain& w = Open(true);
    backend->ClearSent();
    return w;
  }

  // The device gone: the output port closes once it has handed its buffers back.
  void CloseOutput() {
    ASSERT_TRUE(test::ProcessEventsUntil([this] { return window->MidiOutput().PendingLongMessages() == 0; }));
    ASSERT_TRUE(window->MidiOutput().ClosePort());
  }
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> messages;
    for (const auto& m : backend->Sent()) messages.push_back(m.bytes);
    return messages;
  }
  static Bytes Edit(std::uint8_t part, std::uint8_t wire, std::uint8_t value) {
    return {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, part, wire, value, 0xF7};
  }
  template <typename T = QWidget>
  T* Find(const char* name) const {
    return window->findChild<T*>(name);
  }

  QString previousDir;
  QTemporaryDir folder;
  std::shared_ptr<midi::VirtualMidiBackend> backend = std::make_shared<midi::VirtualMidiBackend>(
      std::vector<std::string>{"Device"}, "Default Out", std::vector<std::string>{"Device In"});
  TDeviceState state;
  std::unique_ptr<Application> app;
  TfrmMain* window = nullptr;  // the application's main window
  QStringList errors;
};

}  // namespace dazur::test
