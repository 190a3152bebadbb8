/*
 * Tests SettingsFile, which reads keys from the [Settings] section of dazur.ini and rewrites
 * single keys, together with ErrorBoxText and the settings_text functions Find, WithValue and
 * CheckValue. Each test works on real files in a QTemporaryDir and compares their bytes
 * afterwards, so an expectation states exactly what a write keeps and what it changes. The failure
 * paths are a file size limit standing in for a full disk, a planted symlink, a read-only file and
 * foreign encodings; each must raise std::runtime_error and leave the old file as it was. Locate
 * and HoldsPorts decide where the file lives and whether it already names a port.
 */
#include "app/SettingsFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/ErrorText.h"
#include "app/SettingsText.h"

namespace dazur {
namespace {

// Reads in binary mode, so CRLF line ends and a byte order mark come back unchanged for byte-exact
// comparison.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SettingsFile, ReadsNoneForAnythingMissingAndWritesInPlace) {
  QTemporaryDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "dazur.ini";
  // The object is built before any file exists; reading then gives "None" rather than an error.
  SettingsFile settings(path);
  EXPECT_EQ(settings.ReadSetting("MidiIn"), "None") << "no file";
  {
    // [Other] holds a MidiIn that must not be found. The lowercase "midiout" with blanks around
    // its value shows that keys compare without case and that values are trimmed.
    std::ofstream(path) << "; kept\n[Other]\nMidiIn=elsewhere\n[settings]\nmidiout = Box \n";
  }
  EXPECT_EQ(settings.ReadSetting("MidiIn"), "None") << "key only in another section";
  EXPECT_EQ(settings.ReadSetting("MidiOut"), "Box") << "names compare without case";
  settings.WriteSetting("MidiIn", "USB Groovebox:USB Groovebox MIDI 1");
  settings.WriteSetting("MidiOut", "None");
  // The existing line is replaced in place under the key's spelling in the write call. The new
  // MidiIn is appended at the end of the lowercase [settings] section, not under [Other]. The
  // comment and the other section stay byte for byte.
  EXPECT_EQ(Read(path), "; kept\n[Other]\nMidiIn=elsewhere\n[settings]\nMidiOut=None\nMidiIn=USB Groovebox:USB Groovebox MIDI 1\n");
  EXPECT_EQ(settings.ReadSetting("MidiIn"), "USB Groovebox:USB Groovebox MIDI 1");
}

TEST(SettingsFile, AFailedWriteLeavesThePreviousFileWhole) {
  QTemporaryDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "dazur.ini";
  SettingsFile settings(path);
  // This first write runs without a limit, so a known 22-byte file, "[Settings]\nMidiIn=Box\n",
  // exists to compare against later.
  settings.WriteSetting("MidiIn", "Box");
  // A disk that fills up after a few bytes, for root as for anyone: the file size limit.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring
  // it turns the oversized write into a failed call that WriteSetting can report.
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  // Five bytes is far below the 24 bytes that "[Settings]\nMidiIn=Other\n" needs, so the new
  // content can never be written whole.
  tight.rlim_cur = 5;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  std::string text = "(nothing raised)";
  try {
    settings.WriteSetting("MidiIn", "Other");
  } catch (const std::runtime_error& error) {
    text = error.what();
  }
  // Limit and handler are restored before any check, so that Read and every later test run without
  // the five-byte limit.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(text, "Datei " + path.string() + " kann nicht geschrieben werden: Zu wenig Speicherplatz");
  // The old content is still whole: the failed write did not truncate or partly overwrite
  // dazur.ini.
  EXPECT_EQ(Read(path), "[Settings]\nMidiIn=Box\n");
  // dazur.ini is the only entry left in the folder, so whatever partial file the failed write
  // produced was removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 1)
      << "no temporary file is left";
}

// A link someone put where a temporary file could go is never written through, a link named
// dazur.ini stays one with its target written, and a read-only file stays as it is.
TEST(SettingsFile, WritesNeitherThroughAPlantedLinkNorOverAFileTheUserMayNotWrite) {
  QTemporaryDir dir;
  const std::filesystem::path folder = dir.path().toStdString();
  const std::filesystem::path path = folder / "dazur.ini";
  {
    std::ofstream(folder / "victim") << "precious\n";
  }
  // dazur.ini.tmp is a name a temporary file could take. It is a symlink to victim, so a write
  // that followed it would overwrite victim.
  std::filesystem::create_symlink(folder / "victim", folder / "dazur.ini.tmp");
  SettingsFile settings(path);
  settings.WriteSetting("MidiIn", "Box");
  EXPECT_EQ(Read(folder / "victim"), "precious\n");
  // victim keeps its text, and the setting was still stored.
  EXPECT_EQ(settings.ReadSetting("MidiIn"), "Box");

  std::filesystem::create_directory(folder / "real");
  {
    std::ofstream(folder / "real" / "dazur.ini") << "; mine\n";
  }
  const std::filesystem::path linked = folder / "linked.ini";
  std::filesystem::create_symlink(folder / "real" / "dazur.ini", linked);
  // The write goes through linked.ini to its target. A replacement of linked.ini itself would have
  // turned the link into a plain file.
  SettingsFile(linked).WriteSetting("MidiOut", "Synth");
  EXPECT_TRUE(std::filesystem::is_symlink(linked));
  // The target keeps its comment line and gains a new [Settings] section after it.
  EXPECT_EQ(Read(folder / "real" / "dazur.ini"), "; mine\n[Settings]\nMidiOut=Synth\n");

  // The file is left readable but writable by no one, so the next write must be refused with the
  // access-denied text and leave the bytes as they were.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const std::string before = Read(path);
  try {
    settings.WriteSetting("MidiIn", "Other");
    // Reached only if WriteSetting returned normally.
    ADD_FAILURE() << "a read-only settings file was written";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Datei " + path.string() + " kann nicht geschrieben werden: Dateizugriff verweigert");
  }
  EXPECT_EQ(Read(path), before);
}

// A byte order mark before UTF-8 text is no part of the first line; a file of another encoding
// reads as "None", says so, and is kept as it is.
TEST(SettingsFile, SkipsAByteOrderMarkAndRefusesAnotherEncoding) {
  QTemporaryDir dir;
  const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "dazur.ini";
  SettingsFile settings(path);
  {
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF[Settings]\r\nMidiIn=Box\r\nMidiOut=Synth\r\n";
  }
  // Values come back in the order of the keys asked, with the byte order mark not taken as part of
  // "[Settings]".
  const SettingsFile::ReadResult read = settings.ReadSettings({"MidiIn", "MidiOut"});
  EXPECT_EQ(read.values, (std::vector<std::string>{"Box", "Synth"}));
  EXPECT_TRUE(read.problems.empty());
  settings.WriteSetting("MidiIn", "Other");
  // One write keeps the mark and the CRLF line ends and replaces the value in place, so no second
  // [Settings] section appears.
  EXPECT_EQ(Read(path), "\xEF\xBB\xBF[Settings]\r\nMidiIn=Other\r\nMidiOut=Synth\r\n") << "one section, mark kept";

  const std::string refused = "dazur.ini nicht lesbar (" + path.string() + ")";
  // Builds little-endian UTF-16 from ASCII text by following each byte with a zero byte,
  // optionally behind the FF FE mark; "[" becomes "[\0".
  auto utf16 = [](bool mark, std::string_view text) {
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (const char c : text) bytes += std::string{c, '\0'};
    return bytes;
  };
  // There are three unreadable files: UTF-16 with a mark, UTF-16 without one, and a lone byte E4,
  // which is not valid UTF-8.
  const std::string files[] = {utf16(true, "[Settings]\r\nMidiIn=Box\r\n"), utf16(false, "[Settings]\r\nMidiIn=Box\r\n"),
                               "[Settings]\nMidiIn=Ger\xE4t\n"};
  for (const std::string& bytes : files) {
    {
      std::ofstream(path, std::ios::binary) << bytes;
    }
    const SettingsFile::ReadResult other = settings.ReadSettings({"MidiIn", "MidiOut"});
    EXPECT_EQ(other.values, (std::vector<std::string>{"None", "None"}));
    // Both keys read "None", but the file's problem is reported once and not once for each key.
    EXPECT_EQ(other.problems, std::vector<std::string>{refused}) << "said once";
    // Writing is refused as well, so that no rewrite can destroy text that could not be read.
    EXPECT_THROW(settings.WriteSetting("MidiIn", "Box"), std::runtime_error);
    EXPECT_EQ(Read(path), bytes) << "never overwritten";
  }
}

// The user's own folder; beside the program only where a dazur.ini lies beside a copy that is not
// installed (carried about, the build tree), however writable the program's folder is.
TEST(SettingsFile, LivesInTheUsersFolderUnlessACopyCarriesItsOwn) {
  // root holds the candidate program folders; config plays the user's configuration folder.
  QTemporaryDir root, config;
  const std::filesystem::path base = root.path().toStdString();
  const std::filesystem::path configDir = config.path().toStdString();
  const std::filesystem::path copy = base / "copy", bare = base / "bare", bin = base / "prefix" / "bin";
  // bin stands beside share/dazur under one prefix, which the expectations below treat as
  // installed. copy and bare have no such layout.
  for (const auto& folder : {copy, bare, bin, base / "prefix" / "share" / "dazur"}) std::filesystem::create_directories(folder);
  std::ofstream(copy / "dazur.ini") << "; kept here\n";
  // An existing file in the installed bin folder still does not make Locate choose it.
  std::ofstream(bin / "dazur.ini") << "[Settings]\nMidiIn=Old\n";  // an older version's, written as root
  // copy carries its own dazur.ini and is not installed, so that file is used.
  EXPECT_EQ(SettingsFile::Locate(copy, configDir), copy / "dazur.ini");
  EXPECT_EQ(SettingsFile::Locate(bare, configDir), configDir / "dazur.ini") << "a writable folder is no reason";
  EXPECT_EQ(SettingsFile::Locate(bin, configDir), configDir / "dazur.ini") << "installed";
  // A program folder that does not exist falls back to the configuration folder as well.
  EXPECT_EQ(SettingsFile::Locate("/nonexistent/dazur", configDir), configDir / "dazur.ini");

  // A file that names no port yet has seen no first start; one that cannot be read may have.
  EXPECT_FALSE(SettingsFile(copy / "dazur.ini").HoldsPorts());
  // bare has no dazur.ini at all.
  EXPECT_FALSE(SettingsFile(bare / "dazur.ini").HoldsPorts()) << "none at all";
  // This file names MidiIn=Old.
  EXPECT_TRUE(SettingsFile(bin / "dazur.ini").HoldsPorts());
  // The length of 6 is given because the text holds zero bytes, which would end a C string early.
  std::ofstream(bare / "dazur.ini", std::ios::binary) << std::string("\xFF\xFE[\0S\0", 6);  // UTF-16
  // A file that cannot be read counts as holding ports, so it is treated as possibly past its
  // first start.
  EXPECT_TRUE(SettingsFile(bare / "dazur.ini").HoldsPorts());
  // A write into a configuration folder that does not exist yet creates it.
  SettingsFile fresh(configDir / "sub" / "dazur.ini");
  // The folder sub does not exist before this write.
  fresh.WriteSetting("MidiOut", "Box");
  EXPECT_EQ(fresh.ReadSetting("MidiOut"), "Box");
}

// ErrorBoxText appends a full stop only when the last character is a letter or digit: "Fehler 42"
// gets one, while a closing '.', '!' or ')' or a trailing blank stops it, and the empty text stays
// empty.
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

namespace dazur {
namespace {

using settings_text::Find;
using settings_text::ValueProblem;
using settings_text::WithValue;

// Every other byte of the file stays: comments, other sections, line endings, a missing last
// line end; a line is added where the section ends.
TEST(SettingsText, ChangesOnlyItsKey) {
  const struct {
    const char* what;
    std::string before;
    std::string value;
    std::string after;
  } cases[] = {
      {"empty file", "", "Box", "[Settings]\nMidiIn=Box\n"},
      {"replaced in place, CRLF kept", "; c\r\n[Settings]\r\nmidiin = Old \r\nMidiOut=X\r\n[B]\r\nk=v",
       "Box", "; c\r\n[Settings]\r\nMidiIn=Box\r\nMidiOut=X\r\n[B]\r\nk=v"},
      {"added at the end of the section", "[Settings]\nMidiOut=X\n\n[B]\nMidiIn=other\n", "Box",
       "[Settings]\nMidiOut=X\nMidiIn=Box\n\n[B]\nMidiIn=other\n"},
      {"no line end after the last line", "[A]\nk=v", "Box", "[A]\nk=v\n[Settings]\nMidiIn=Box\n"},
      {"blanks at the ends are quoted", "[Settings]\n", " Box ", "[Settings]\nMidiIn=\" Box \"\n"},
      {"a quoted name keeps its quotes", "[Settings]\n", "\"Box\"", "[Settings]\nMidiIn=\"\"Box\"\"\n"},
  };
  for (const auto& c : cases) {
    // WithValue returns the whole new text, and Find reads it back. For example, " Box " is
    // written quoted so that its blanks survive the trimming on read, and "\"Box\"" gets one more
    // pair of quotes, because reading strips only the outer pair.
    const std::string after = WithValue(c.before, "Settings", "MidiIn", c.value);
    EXPECT_EQ(after, c.after) << c.what;
    EXPECT_EQ(Find(after, "Settings", "MidiIn").value, c.value) << c.what << ": reads back as written";
  }
}

// CheckValue refuses any control character, including tab and NUL, and any value over 1024 bytes.
// Exactly 1024 bytes passes, as do non-ASCII UTF-8 letters.
TEST(SettingsText, RefusesNamesThatAreNoNames) {
  const struct {
    std::string value;
    ValueProblem problem;
  } cases[] = {
      {"USB MIDI\nMidiOut=Other Port", ValueProblem::ControlCharacter},
      {"a\rb", ValueProblem::ControlCharacter},
      {std::string("a\0b", 3), ValueProblem::ControlCharacter},
      {"tab\there", ValueProblem::ControlCharacter},
      {std::string(1025, 'x'), ValueProblem::TooLong},
      {std::string(1024, 'x'), ValueProblem::None},
      {"Gerät: Port 1 (ü)", ValueProblem::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings_text::CheckValue(c.value), c.problem) << c.value.substr(0, 40);
    const auto found = Find("[Settings]\nMidiIn=" + c.value + "\n", "Settings", "MidiIn");
    if (c.problem == ValueProblem::None) {
      EXPECT_EQ(found.value, c.value);
    } else if (c.value.find('\n') == std::string::npos) {
      EXPECT_EQ(found.problem, c.problem) << "refused when read as well";
      EXPECT_EQ(found.value, "");
    }
  }
  // A line break in the file is a line break: the name ends there and injects nothing.
  EXPECT_EQ(Find("[Settings]\nMidiIn=USB MIDI\nMidiOut=Other Port\n", "Settings", "MidiOut").value, "Other Port");
  // A value with a line break is refused with runtime_error rather than written as two lines.
  EXPECT_THROW(SettingsFile("/tmp/unused/dazur.ini").WriteSetting("MidiIn", "a\nMidiOut=b"), std::runtime_error);
}

}  // namespace
}  // namespace dazur
