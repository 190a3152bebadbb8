/*
 * Test double for DeviceViews: each override appends one text to calls, the method's name followed
 * by its argument where it takes one. A test then compares calls with an expected list to check
 * which views were touched and in which order.
 */
#pragma once
// A DeviceViews that writes down every call, in order, as text.
#include <string>
#include <vector>

#include "app/DeviceViews.h"

namespace dazur::test {

class RecordingViews : public DeviceViews {
 public:
  std::vector<std::string> calls;
  void RefreshSoundPanel() override { calls.push_back("RefreshSoundPanel"); }
  void ShowSystem() override { calls.push_back("ShowSystem"); }
  void ShowEffects() override { calls.push_back("ShowEffects"); }
  void ShowPercSetEntry(std::uint8_t slot) override { calls.push_back("ShowPercSetEntry " + std::to_string(slot)); }
  void SetLfoGroupEnabled(bool enabled) override {
    calls.push_back(enabled ? "SetLfoGroupEnabled true" : "SetLfoGroupEnabled false");
  }
  void LoadWaveList(int part) override { calls.push_back("LoadWaveList " + std::to_string(part)); }
  void ShowWaveList(int part) override { calls.push_back("ShowWaveList " + std::to_string(part)); }
  // Records the text alone, without the method's name, unlike every other override here.
  void ShowRomVersion(const std::string& text) override { calls.push_back(text); }
};

}  // namespace dazur::test
