// dazur-backup against dazur-device over a private JACK server: a changed device backed up,
// restored into a fresh one, and the fresh one backed up again holds the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>

#include "app/IncomingMessages.h"
#include "app/InputSettings.h"
#include "app/SysexProtocol.h"
#include "backup/DeviceMemory.h"
#include "backup/SyxFile.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "support/EventLoop.h"
#include "support/RecordingViews.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the real dazur-backup binary against dazur-device processes on a private JACK server. Files
// and any settings a test writes go into a temporary directory.
class BackupEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    // Without a configured private server the test is skipped, not failed.
    if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
    ASSERT_TRUE(dir.isValid());
  }

  // The process id makes the client names differ between test processes that run at the same time.
  std::string Name(const char* role) const { return std::string("dazur-e2e-") + role + "-" + std::to_string(getpid()); }

  static QStringList Ports(const test::DeviceProcess& device) {
    // The tool reads from the device's out port and writes to its in port.
    return {"--api", "jack", "--in", QString::fromStdString(device.OutPort()), "--out",
            QString::fromStdString(device.InPort())};
  }

  // Runs dazur-backup to its end; its stderr is kept for the failure message. Meanwhile, each
  // time it wrote something, whenWritten sees all it wrote so far.
  int Tool(const QStringList& arguments, const std::function<void(const std::string&)>& whenWritten = {}) {
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment);
    tool.start(DAZUR_BACKUP_PATH, arguments);
    // Output is cleared after each start, so it covers only this run.
    toolOutput.clear();
    // Until the process ends or 60 s pass, each round waits at most 50 ms and appends stderr.
    // whenWritten then gets all output collected so far, even after a wait that brought nothing
    // new.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (tool.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
      tool.waitForReadyRead(50);
      toolOutput += tool.readAllStandardError().toStdString();
      if (whenWritten) whenWritten(toolOutput);
    }
    // A tool still running at the deadline is killed and gives -1. So does one that crashed;
    // otherwise the tool's own exit code is returned.
    if (tool.state() != QProcess::NotRunning) {
      tool.kill();
      tool.waitForFinished();
      return -1;
    }
    // Output written between the last poll and the exit is collected here.
    toolOutput += tool.readAllStandardError().toStdString();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  }

  QString File(const char* name) const { return dir.filePath(name); }
  static Bytes Read(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  QTemporaryDir dir;
  std::string toolOutput;
  QProcessEnvironment toolEnvironment = QProcessEnvironment::systemEnvironment();
};

// Edits of every shape the device takes, sent through the editor's own ports; true once the
// device answered an identity request sent after them, so all of them are in its memory.
bool Edit(const test::DeviceProcess& device, const std::vector<Bytes>& edits) {
  // A client of its own sets up the editor's input path as the editor does, so the identity reply
  // goes through IncomingMessages into RecordingViews.
  auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-backup-editor");
  midi::TMidiOutput output(backend);
  midi::TMidiInput input(backend);
  ConfigureEditorInput(input);
  TDeviceState state;
  test::RecordingViews views;
  IncomingMessages incoming(state, views);
  input.OnMidiInput = [&] { incoming.MidiInputMidiInput(input); };
  // The editor's in port is the device's out port, and its out port the device's in port.
  state.MidiInName = device.OutPort();
  state.MidiOutName = device.InPort();
  output.SetProductName(state.MidiOutName);
  input.SetProductName(state.MidiInName);
  // Without an output port nothing can be sent, so the function gives false.
  if (!output.OpenPort()) return false;
  input.OpenPort();
  input.StartPort();
  SysexProtocol link(state, output);
  for (const Bytes& edit : edits) link.SendRaw(edit);
  link.RequestIdentity();
  // RomVers: 1.25 is what the views record for the device's identity reply, and only the last
  // recorded call is checked.
  const bool answered = test::ProcessEventsUntil([&] { return !views.calls.empty() && views.calls.back() == "RomVers: 1.25"; });
  input.ClosePort();
  // Output is closed only once no long message is still pending.
  test::ProcessEventsUntil([&] { return output.PendingLongMessages() == 0; });
  output.ClosePort();
  return answered;
}

TEST_F(BackupEndToEnd, ABackupRestoredIntoAFreshDeviceGivesItTheSameMemory) {
  test::DeviceProcess first(Name("backup-a"));
  ASSERT_TRUE(first.Ready());
  // Values each parameter can hold: what the editor sends, and all a backup file takes.
  Bytes sound = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, kPercussion, 0x00};
  // Sound values count down from 7F by three, brought into the Percussion part's ranges. The
  // entry's six values count down from FE by 22 and go out as nibble pairs.
  for (std::uint8_t p = 0; p < 30; ++p) sound.push_back(test::Within(SoundValueRange(kPercussion, p), 0x7Fu - 3u * p));
  sound.push_back(0xF7);
  Bytes entry = {0xF0, 0x3F, 0x00, 0x25, 0x44, PercSetLetter(11), 0x06, 0x00};
  for (std::uint8_t p = 0; p < 6; ++p) {
    const std::uint8_t value = test::Within(PercSetValueRange(p), 0xFEu - 0x22u * p);
    entry.push_back(value >> 4);
    entry.push_back(value & 0x0F);
  }
  entry.push_back(0xF7);
  const std::vector<Bytes> edits = {
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x00, 0x00, 0x05, 0x01, 0xF7},               // a system value
      {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x00, 0x0C, 0x55, 0xF7},               // an effects value
      sound,                                                                      // a whole sound
      entry,                                                                      // a whole perc set note
      {0xF0, 0x3F, 0x00, 0x25, 0x44, PercSetLetter(19), 0x00, 0x05, 0x03, 0x0F, 0xF7},  // one perc set value
  };
  ASSERT_TRUE(Edit(first, edits));
  // The same edits given to a simulated device give the memory the backup must hold. Comparing
  // with an untouched device shows the edits changed something.
  device::SimulatedDevice changed;
  for (const Bytes& edit : edits) changed.Receive(edit);
  ASSERT_NE(test::BackupOfMemory(changed), test::BackupOfMemory(device::SimulatedDevice{}));

  // The test backs up, restores that file into a fresh device with no pause between messages, then
  // backs the fresh device up. The two files must be byte-identical.
  ASSERT_EQ(Tool(Ports(first) + QStringList{"backup", File("first.syx")}), 0) << toolOutput;
  EXPECT_EQ(backup::ReadSyxFile(File("first.syx").toStdString()).backup, test::BackupOfMemory(changed));

  test::DeviceProcess fresh(Name("backup-b"));
  ASSERT_TRUE(fresh.Ready());
  ASSERT_EQ(Tool(Ports(fresh) + QStringList{"restore", File("first.syx"), "--pause", "0"}), 0) << toolOutput;
  ASSERT_EQ(Tool(Ports(fresh) + QStringList{"backup", File("fresh.syx")}), 0) << toolOutput;
  EXPECT_EQ(Read(File("fresh.syx")), Read(File("first.syx")));
}

TEST_F(BackupEndToEnd, ABackupThatLosesTheDeviceLeavesTheGoodFileAndWritesWhatArrivedBesideIt) {
  auto device = std::make_unique<test::DeviceProcess>(Name("backup-gone"));
  ASSERT_TRUE(device->Ready());
  const QStringList ports = Ports(*device);
  ASSERT_EQ(Tool(ports + QStringList{"backup", File("good.syx")}), 0) << toolOutput;
  const Bytes good = Read(File("good.syx"));
  // A full backup is 5465 bytes: 9 system and 14 effects messages of 10 bytes, 5 sounds of 39 and
  // 240 entries of 21.
  ASSERT_EQ(good.size(), 5465u);

  // The device goes away once ten items have arrived.
  const int exit = Tool(ports + QStringList{"backup", File("good.syx")}, [&](const std::string& written) {
    // Each " ... ok" in the tool's stderr counts one arrived item. Resetting the pointer destroys
    // the DeviceProcess, which stops the device, and the null check makes that happen once.
    std::size_t arrived = 0;
    for (std::size_t at = written.find(" ... ok"); at != std::string::npos; at = written.find(" ... ok", at + 1)) ++arrived;
    if (arrived >= 10 && device) device.reset();
  });
  // Exit status 1 marks a backup cut short. The earlier file stays as it was, and what arrived
  // goes to a .partial.syx beside it, whose path the tool prints.
  EXPECT_EQ(exit, 1) << toolOutput;
  EXPECT_EQ(Read(File("good.syx")), good) << "the complete backup is left as it was";
  const std::string partial = File("good.partial.syx").toStdString();
  EXPECT_NE(toolOutput.find(partial + ": "), std::string::npos) << toolOutput;
  const backup::DeviceBackup arrived = backup::ReadSyxFile(partial).backup;
  // The first ten items cover the system, the effects and the sounds up to the bass. The last perc
  // set never arrived.
  EXPECT_TRUE(arrived.System() && arrived.Effects() && arrived.sounds[kBass - 1]) << "the first ten items at least";
  EXPECT_FALSE(arrived.WholePercSet(19));
}

TEST_F(BackupEndToEnd, ASendPauseInTheSettingsItCannotUseIsSaidOnceAndTheDefaultHolds) {
  test::DeviceProcess device(Name("backup-pause"));
  ASSERT_TRUE(device.Ready());
  // The user's dazur.ini, with the ports and a pause of 27.8 hours.
  toolEnvironment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  QDir().mkpath(dir.filePath("config/dazur"));
  std::ofstream(dir.filePath("config/dazur/dazur.ini").toStdString())
      << "[Settings]\nMidiIn=" << device.OutPort() << "\nMidiOut=" << device.InPort() << "\nSendPause=99999999\n";
  backup::DeviceBackup two;
  two.system[8] = 1;
  two.effects[1] = 0x33;
  backup::WriteSyxFile(File("two.syx").toStdString(), two);

  // Two messages with 27.8 hours between them would not finish in time. Ending within 10 s shows
  // the 20 ms default was used, and the warning must appear exactly once.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Tool({"--api", "jack", "restore", File("two.syx")}), 0) << toolOutput;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  const std::string said = "SendPause=99999999 in dazur.ini gilt nicht: erwartet sind Millisekunden von 0 bis 10000; es bleibt bei 20 ms";
  const std::size_t at = toolOutput.find(said);
  EXPECT_NE(at, std::string::npos) << toolOutput;
  EXPECT_EQ(toolOutput.find(said, at + 1), std::string::npos) << "said once: " << toolOutput;
}

TEST_F(BackupEndToEnd, RefusalsSendNothingAndSayWhyByTheExitStatus) {
  // --verbose makes the device print each message it receives, which TakeReceived reads at the
  // end.
  test::DeviceProcess device(Name("backup-refuse"), {"--verbose"});
  ASSERT_TRUE(device.Ready());
  {
    std::ofstream bad(File("bad.syx").toStdString(), std::ios::binary);
    // A 10-byte system message, then three bytes of another that the file cuts off. The refusal
    // names byte 13, the file's end, and the message start at 10.
    const Bytes cut = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x00, 0x00, 0x01, 0x01, 0xF7, 0xF0, 0x3F, 0x00};
    bad.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
  }
  std::ofstream(File("empty.syx").toStdString(), std::ios::binary).flush();
  struct Case {
    const char* name;
    QStringList arguments;
    int exit;
    const char* says;
  };
  // Bad or missing input and usage errors end with status 2, a missing port with 3.
  const Case cases[] = {
      {"a file cut short", Ports(device) + QStringList{"restore", File("bad.syx")}, 2,
       "Ungültige SysEx-Datei: Byte 13: die Datei endet in der Nachricht ab Byte 10"},
      {"a missing file", Ports(device) + QStringList{"restore", File("none.syx")}, 2, "Datei nicht gefunden"},
      {"an empty file", Ports(device) + QStringList{"restore", File("empty.syx")}, 2,
       "the file holds no message for the device"},
      {"no command", Ports(device), 2, "say backup FILE"},
      {"a port that is not there",
       {"--api", "jack", "--in", "nobody:midi", "--out", QString::fromStdString(device.InPort()), "backup", File("x.syx")},
       3, "no such port: nobody:midi"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tool(c.arguments), c.exit) << c.name << ": " << toolOutput;
    EXPECT_NE(toolOutput.find(c.says), std::string::npos) << c.name << ": " << toolOutput;
  }
  // After every case the device has received nothing, and the backup to a missing port left no
  // file.
  EXPECT_TRUE(device.TakeReceived(500).isEmpty());
  EXPECT_FALSE(QFile::exists(File("x.syx")));
}

}  // namespace
}  // namespace dazur
