#include "app/Application.h"

#include "app/ErrorGuard.h"
#include "editor/TfrmInfo.h"
#include "editor/TfrmMain.h"
#include "widgets/FlatControls.h"

namespace dazur {

Application::Application(TDeviceState& state, std::shared_ptr<midi::MidiOutBackend> outBackend,
                         std::shared_ptr<midi::MidiInBackend> inBackend, SettingsFile settings)
    : state_(state),
      main_(std::make_unique<TfrmMain>(state, std::move(outBackend), std::move(inBackend), std::move(settings),
                                       *this)),
      incoming_(state, *this) {
  main_->MidiInput().OnMidiInput = [this] { RunGuarded([this] { incoming_.MidiInputMidiInput(main_->MidiInput()); }); };
  windows_[Window::Info] = std::make_unique<TfrmInfo>();
}

Application::~Application() {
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
  shown->show();
  shown->raise();
  shown->activateWindow();
}

void Application::RefreshSoundPanel() { main_->RefreshSoundPanel(); }
void Application::SetLfoGroupEnabled(bool enabled) { main_->SetLfoGroupEnabled(enabled); }
void Application::LoadWaveList(int part) { main_->LoadWaveList(part); }
void Application::ShowWaveList(int part) { main_->ShowWaveList(part); }
void Application::ShowRomVersion(const std::string& text) { main_->ShowRomVersion(text); }

// The windows that show these dumps are added with their windows.
void Application::ShowSystem() {}
void Application::ShowEffects() {}
void Application::ShowPercSetEntry(std::uint8_t) {}

}  // namespace dazur
