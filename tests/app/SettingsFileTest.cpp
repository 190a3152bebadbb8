#include "app/SettingsFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/ErrorText.h"

namespace dazur {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SettingsFile, ReadsNoneForAnythingMissingAndWritesInPlace) {
  QTemporaryDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "dazur.ini";
  SettingsFile settings(path);
  EXPECT_EQ(settings.ReadSetting("MidiIn"), "None") << "no file";
  {
    std::ofstream(path) << "; kept\n[Other]\nMidiIn=elsewhere\n[settings]\nmidiout = Box \n";
  }
  EXPECT_EQ(settings.ReadSetting("MidiIn"), "None") << "key only in another section";
  EXPECT_EQ(settings.ReadSetting("MidiOut"), "Box") << "names compare without case";
  settings.WriteSetting("MidiIn", "USB Groovebox:USB Groovebox MIDI 1");
  settings.WriteSetting("MidiOut", "None");
  EXPECT_EQ(Read(path), "; kept\n[Other]\nMidiIn=elsewhere\n[settings]\nMidiOut=None\nMidiIn=USB Groovebox:USB Groovebox MIDI 1\n");
  EXPECT_EQ(settings.ReadSetting("MidiIn"), "USB Groovebox:USB Groovebox MIDI 1");
}

TEST(SettingsFile, AFailedWriteLeavesThePreviousFileWhole) {
  QTemporaryDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "dazur.ini";
  SettingsFile settings(path);
  settings.WriteSetting("MidiIn", "Box");
  // A folder where the temporary file would go makes the write fail, even for root.
  std::filesystem::create_directory(path.string() + ".tmp");
  EXPECT_THROW(
      {
        try {
          settings.WriteSetting("MidiIn", "Other");
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(std::string(error.what()), "Datei " + path.string() + " kann nicht geschrieben werden");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(Read(path), "[Settings]\nMidiIn=Box\n");
}

TEST(SettingsFile, LivesBesideTheProgramUnlessThatFolderIsReadOnly) {
  QTemporaryDir program, config;
  const std::filesystem::path programDir = program.path().toStdString();
  const std::filesystem::path configDir = config.path().toStdString();
  EXPECT_EQ(SettingsFile::Locate(programDir, configDir), programDir / "dazur.ini");
  EXPECT_EQ(SettingsFile::Locate("/nonexistent/dazur", configDir), configDir / "dazur.ini");
  // A write into a configuration folder that does not exist yet creates it.
  SettingsFile fresh(configDir / "sub" / "dazur.ini");
  fresh.WriteSetting("MidiOut", "Box");
  EXPECT_EQ(fresh.ReadSetting("MidiOut"), "Box");
}

TEST(ErrorBoxText, AddsAFullStopAfterLettersAndDigitsOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"Invalid device ID", "Invalid device ID."},
      {"Datei WaveKick kann nicht geöffnet werden", "Datei WaveKick kann nicht geöffnet werden."},
      {"The specified device handle is invalid.", "The specified device handle is invalid."},
      {"Das Programm kann nur einmalgestartet werden!", "Das Programm kann nur einmalgestartet werden!"},
      {"MIDI Input Device X not installed ", "MIDI Input Device X not installed "},
      {"Fehler 42", "Fehler 42."},
      {"(x)", "(x)"},
      {"", ""},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ErrorBoxText(text), shown) << text;
}

}  // namespace
}  // namespace dazur
