// dazur-backup: backs the whole device up into a .syx file and restores it, without a display. The
// same ports, protocol and sequences as the editor; progress on stderr.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DeviceState.h"
#include "app/InputSettings.h"
#include "app/Language.h"
#include "app/ReplyHeaders.h"
#include "app/SettingsFile.h"
#include "app/SysexProtocol.h"
#include "backup/BackupSequence.h"
#include "backup/RestoreSequence.h"
#include "backup/SyxFile.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"

namespace {

using namespace dazur;

// Process exit statuses as kUsage describes them. RunBackup and RunRestore pass them to
// QCoreApplication::exit, so exec hands them back to main.
enum Exit { kDone = 0, kMissing = 1, kBadUsage = 2, kNoSuchPort = 3 };

// Printed to stdout only for --help or -h; most refusals point to --help instead of printing it.
constexpr const char* kUsage =
    "usage: dazur-backup [--api jack|alsa] [--in NAME --out NAME] backup FILE.syx\n"
    "       dazur-backup [--api jack|alsa] [--in NAME --out NAME] restore FILE.syx [--pause MS]\n"
    "       dazur-backup [--api jack|alsa] --list\n"
    "\n"
    "backup   fetches system, effects, the five sounds and the twenty perc sets, one request at\n"
    "         a time; a request without a reply in 2 s is sent once more, then the item is noted\n"
    "         missing. The file holds what arrived, as data-set messages any SysEx tool can send.\n"
    "         A backup that misses something never replaces an existing FILE: it is written\n"
    "         beside it as FILE.partial.syx (or FILE.partial-2.syx, ...), named on stderr.\n"
    "restore  checks the whole file, then sends its messages in file order, MS milliseconds\n"
    "         apart (0 .. 10000; default: SendPause in dazur.ini, else 20), and waits for the\n"
    "         device to answer an identity request after the last one.\n"
    "--list   the MIDI ports, one a line: first those for --in, then those for --out.\n"
    "\n"
    "--in is the port the device answers on, --out the one it listens to, named as dazur's\n"
    "Midi Setup names them. Without them the ports in dazur.ini are used (beside this program,\n"
    "else in the user's configuration folder). --api chooses the MIDI system, as DAZUR_MIDI_API\n"
    "does for dazur.\n"
    "\n"
    "Exit status: 0 all done, 1 something missing or unconfirmed, 2 bad arguments or file,\n"
    "3 no such port, or no MIDI system (no JACK server running, no ALSA sequencer).\n";

// The parsed command line. Empty in and out mean the ports come from dazur.ini; an empty pauseMs
// means the pause comes from dazur.ini or the default.
struct Options {
  std::optional<midi::RtApi> api;
  std::string in, out;
  // Once set, a later backup or restore word is refused as unexpected, so only one command runs.
  std::string command;  // "backup", "restore", "list"
  std::string file;
  std::optional<int> pauseMs;
};

// Prints the reason to stderr behind the program's name and returns code unchanged, so callers can
// write return Fail(...) or exitCode = Fail(...).
int Fail(int code, const std::string& text) {
  std::fprintf(stderr, "dazur-backup: %s\n", text.c_str());
  return code;
}

// Parses the command line; nullopt after printing why it is refused (or the help).
std::optional<Options> Parse(const std::vector<std::string>& args, int& exitCode) {
  // Arguments are taken left to right. An option's value is the next argument, consumed by ++i so
  // the loop does not see it again.
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Checked before any args[++i], so no read goes past the end. E.g. args {"--in"}: at i = 0
    // hasValue is false and the option is refused.
    const bool hasValue = i + 1 < args.size();
    // Help is a refusal with exit code 0, so main returns before any Qt or MIDI object exists.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      exitCode = kDone;
      return std::nullopt;
    } else if (arg == "--list") {
      options.command = "list";
    } else if ((arg == "--api" || arg == "--in" || arg == "--out" || arg == "--pause") && !hasValue) {
      exitCode = Fail(kBadUsage, arg + " needs a value (see --help)");
      return std::nullopt;
    } else if (arg == "--api") {
      const std::string value = args[++i];
      if (value == "jack") {
        options.api = midi::RtApi::Jack;
      } else if (value == "alsa") {
        options.api = midi::RtApi::Alsa;
      } else {
        exitCode = Fail(kBadUsage, "unknown MIDI system '" + value + "'");
        return std::nullopt;
      }
    } else if (arg == "--in") {
      options.in = args[++i];
    } else if (arg == "--out") {
      options.out = args[++i];
    } else if (arg == "--pause") {
      // ParseSendPause gives nullopt for text it rejects; the message states the accepted range as
      // 0 to kMaxSendPause.
      const std::optional<std::chrono::milliseconds> pause = ParseSendPause(args[++i]);
      if (!pause) {
        exitCode = Fail(kBadUsage, "--pause takes milliseconds from 0 to " + std::to_string(kMaxSendPause.count()));
        return std::nullopt;
      }
      options.pauseMs = static_cast<int>(pause->count());
    } else if ((arg == "backup" || arg == "restore") && options.command.empty() && hasValue) {
      options.command = arg;
      options.file = args[++i];
    } else {
      exitCode = Fail(kBadUsage, "unexpected argument '" + arg + "' (see --help)");
      return std::nullopt;
    }
  }
  // Checked after the loop, so the order of options and command on the line does not matter.
  if (options.command.empty()) {
    exitCode = Fail(kBadUsage, "say backup FILE, restore FILE or --list (see --help)");
    return std::nullopt;
  }
  // --pause is refused with backup and with --list, not ignored.
  if (options.pauseMs && options.command != "restore") {
    exitCode = Fail(kBadUsage, "--pause belongs to restore");
    return std::nullopt;
  }
  // main reads the ports from dazur.ini only when in is empty, and then replaces both. A lone
  // --out would be silently overwritten, so it is refused.
  if (options.in.empty() != options.out.empty()) {
    exitCode = Fail(kBadUsage, "give both --in and --out, or neither");
    return std::nullopt;
  }
  return options;
}

// What dazur.ini says, when there is one: beside this program, else in the user's folder.
struct IniSettings {
  // Defaults only; ReadIni overwrites all three from the file it finds.
  std::string in = kNoPort, out = kNoPort;
  int pauseMs = static_cast<int>(kDefaultSendPause.count());
  // The file read, named on stderr when its ports are used.
  std::filesystem::path path;
};

// The first candidate that is a regular file wins, even without MidiIn or MidiOut; the second is
// then not looked at. Problems are printed but never stop the run. Returns nullopt only when
// neither file exists.
std::optional<IniSettings> ReadIni() {
  const std::filesystem::path candidates[] = {
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / kSettingsFileName,
      std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString()) /
          kSettingsFileName};
  for (const auto& path : candidates) {
    std::error_code error;
    // The error_code form: a path that cannot be inspected counts as absent instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    const SettingsFile::ReadResult read = SettingsFile(path).ReadSettings({"MidiIn", "MidiOut", "SendPause"});
    for (const std::string& problem : read.problems) std::fprintf(stderr, "dazur-backup: %s\n", problem.c_str());
    IniSettings settings;
    settings.path = path;
    // The values come in the order of the keys asked for: MidiIn, MidiOut, SendPause.
    settings.in = read.values[0];
    settings.out = read.values[1];
    // The pause's value is used even when a problem is reported; the warning names the file.
    const SettingValue<std::chrono::milliseconds> pause = SendPauseSetting(read.values[2]);
    if (!pause.problem.empty()) std::fprintf(stderr, "dazur-backup: %s (%s)\n", pause.problem.c_str(), path.c_str());
    settings.pauseMs = static_cast<int>(pause.value.count());
    return settings;
  }
  return std::nullopt;
}

// Names go to stdout and headings to stderr, so a script reading stdout gets only the port names,
// inputs first. A port whose name cannot be read is skipped.
int List(midi::RtMidiBackend& backend) {
  std::fputs("ports for --in:\n", stderr);
  for (unsigned id = 0; id < backend.InputCount(); ++id) {
    std::string name;
    if (backend.InputName(id, name) == midi::result::Ok) std::printf("%s\n", name.c_str());
  }
  // Flushed before the second heading goes to stderr, so on a shared terminal the input names
  // appear above it.
  std::fflush(stdout);
  std::fputs("ports for --out:\n", stderr);
  for (unsigned id = 0; id < backend.OutputCount(); ++id) {
    std::string name;
    if (backend.OutputName(static_cast<int>(id), name) == midi::result::Ok) std::printf("%s\n", name.c_str());
  }
  return kDone;
}

// The name the progress lines use.
std::string ItemLabel(const backup::BackupItem& item) {
  // Any other reply kind gives "?".
  switch (item.kind) {
    case kReplySystem: return "system";
    case kReplyEffects: return "effects";
    case kReplySound: return "sound " + std::to_string(item.number);
    case kReplyPercSet: return "percset " + std::to_string(item.number);
    default: return "?";
  }
}

// The two ports on the device, opened as the editor opens them; the input hands every SysEx
// message to OnSysex.
class DeviceLink {
 public:
  // Without --api the backend's own choice of MIDI system is used; main asks it which one it
  // chose. Both ports share the one backend.
  explicit DeviceLink(std::optional<midi::RtApi> api)
      : backend_(api ? std::make_shared<midi::RtMidiBackend>(*api, "dazur-backup")
                     : std::make_shared<midi::RtMidiBackend>("dazur-backup")),
        output_(backend_),
        input_(backend_) {}
  // A throw while closing is caught, since it must not leave the destructor.
  ~DeviceLink() {
    try {
      input_.ClosePort();
      output_.ClosePort();
    } catch (const std::exception&) {
      // Ending anyway: the MIDI system takes the ports down with the client.
    }
  }

  midi::RtMidiBackend& Backend() { return *backend_; }
  midi::TMidiOutput& Output() { return output_; }

  // Empty when both are open, else why not.
  std::string Open(const std::string& in, const std::string& out) {
    // Each SetProductName throws for a name it cannot resolve, and that is reported as a missing
    // port. Output is resolved first.
    try {
      output_.SetProductName(out);
    } catch (const std::exception&) {
      return "no such port: " + out + " (see --list)";
    }
    try {
      input_.SetProductName(in);
    } catch (const std::exception&) {
      return "no such port: " + in + " (see --list)";
    }
    // A failed open returns at once; the destructor still closes both ports.
    if (!output_.OpenPort()) return "cannot open " + out;
    ConfigureEditorInput(input_);
    input_.OpenPort();
    // OpenPort's own result is not used; IsOpen decides.
    if (!input_.IsOpen()) return "cannot open " + in;
    // A failure while taking the messages ends the run; it never crosses the event loop.
    input_.OnMidiInput = [this] {
      try {
        Drain();
      } catch (const std::exception& error) {
        std::fprintf(stderr, "dazur-backup: %s\n", error.what());
        QCoreApplication::exit(kMissing);
      }
    };
    // Started only once OnMidiInput is set.
    input_.StartPort();
    return {};
  }

  // Set by RunBackup or RunRestore after Open; until then Drain drops every SysEx message.
  std::function<void(const std::uint8_t* bytes, std::size_t count)> OnSysex;

 private:
  // Empties the input queue, passing on only events that carry SysEx data and discarding the rest.
  // It stops early if NextEvent yields nothing despite the count.
  void Drain() {
    while (input_.EventCount() > 0) {
      std::unique_ptr<midi::TMyMidiEvent> event = input_.NextEvent();
      if (!event) break;
      if (event->SysexData && OnSysex) OnSysex(event->SysexData.get(), event->SysexSize);
    }
  }

  // Declared first, so it is built before output_ and input_, which take it, and destroyed after
  // them.
  std::shared_ptr<midi::RtMidiBackend> backend_;
  midi::TMidiOutput output_;
  midi::TMidiInput input_;
};

// Where a backup that misses something goes: the file asked for while there is none, else beside
// it (backup.syx -> backup.partial.syx, then backup.partial-2.syx ...), so that an incomplete
// backup never takes the place of any file, a complete one or an earlier partial one.
std::filesystem::path PartialFile(const std::filesystem::path& file) {
  // symlink_status does not follow links, so a dangling link counts as taken. An entry that cannot
  // be inspected reports a type other than not_found, so it counts as taken too.
  const auto taken = [](const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
  };
  if (!taken(file)) return file;
  // Only a .syx extension is dropped: backup.syx gives backup.partial.syx, while backup.dat gives
  // backup.dat.partial.syx.
  const std::string stem = (file.extension() == ".syx" ? file.parent_path() / file.stem() : file).string();
  std::filesystem::path beside = stem + ".partial.syx";
  // Counts up from 2 to the first free name: with backup.partial.syx and backup.partial-2.syx
  // present, it returns backup.partial-3.syx.
  for (int n = 2; taken(beside); ++n) beside = stem + ".partial-" + std::to_string(n) + ".syx";
  return beside;
}

// Wires the sequence to the link and runs the event loop until OnFinished exits it with the code.
// The callbacks capture locals by reference, which holds because exec blocks here until the end.
int RunBackup(DeviceLink& link, TDeviceState& state, const std::filesystem::path& file) {
  SysexProtocol protocol(state, link.Output());
  backup::BackupSequence sequence([&](std::span<const std::uint8_t> payload) { protocol.SendRequest(payload); });
  int exitCode = kDone;
  sequence.OnRetry = [](const backup::BackupItem& item) {
    std::fprintf(stderr, "%s ... no reply, asking again\n", ItemLabel(item).c_str());
  };
  // Set by OnRefused, read and cleared by OnItemDone, so it speaks only of the item just finished.
  bool refused = false;  // the item asked for now
  sequence.OnRefused = [&](const backup::BackupItem& item) {
    refused = true;
    std::fprintf(stderr, "%s ... reply refused: a value outside its parameter's range\n", ItemLabel(item).c_str());
  };
  sequence.OnItemDone = [&](const backup::BackupItem& item, bool received) {
    // An item not received reads "given up" when a reply came but was refused, else "no reply".
    std::fprintf(stderr, "%s ... %s\n", ItemLabel(item).c_str(), received ? "ok" : refused ? "given up" : "no reply");
    refused = false;
  };
  sequence.OnFinished = [&](const backup::BackupResult& result) {
    if (!result.error.empty()) std::fprintf(stderr, "dazur-backup: %s\n", result.error.c_str());
    // Exit 1 whenever something is missing, even when a partial file was written; a failed write
    // turns it into 2.
    exitCode = result.Complete() ? kDone : kMissing;
    // With nothing received no file is written at all, so none is created or replaced.
    if (result.backup.Empty()) {
      std::fprintf(stderr, "dazur-backup: nothing arrived; %s not written\n", file.c_str());
    } else {
      try {
        // A complete backup replaces file. An incomplete one goes through PartialFile, which may
        // still return file when none exists there.
        const std::filesystem::path written = result.Complete() ? file : PartialFile(file);
        backup::WriteSyxFile(written, result.backup);
        // E.g. 27 items with 2 missing prints "25 of 27 items (what arrived)".
        std::fprintf(stderr, "%s: %zu of %zu items%s\n", written.c_str(), sequence.Total() - result.missing.size(),
                     sequence.Total(), result.Complete() ? "" : " (what arrived)");
        if (written != file) std::fprintf(stderr, "dazur-backup: %s left as it was\n", file.c_str());
      } catch (const std::exception& error) {
        std::fprintf(stderr, "dazur-backup: %s\n", error.what());
        exitCode = kBadUsage;
      }
    }
    QCoreApplication::exit(exitCode);
  };
  link.OnSysex = [&](const std::uint8_t* bytes, std::size_t count) { sequence.Take(bytes, count); };
  // The reply is awaited from the request's departure, not from its hand-over to the port.
  link.Output().Onmidioutput = [&] {
    // Zero pending long messages means no SysEx is still queued on the port; only then is the
    // sequence told its request has left.
    if (link.Output().PendingLongMessages() == 0) sequence.RequestLeft();
  };
  // Deferred into the event loop: a QCoreApplication::exit called before exec runs would have no
  // effect, and a callback may exit at once.
  QTimer::singleShot(0, [&] { sequence.Start(); });
  const int code = QCoreApplication::exec();
  link.Output().Onmidioutput = nullptr;  // the sequence goes now; the port may still report
  return code;
}

// Sends the messages in order, pauseMs apart. After the last one, an identity reply within
// kReplyTimeout gives exit 0; an error or silence gives 1.
int RunRestore(DeviceLink& link, TDeviceState& state, std::vector<backup::Message> messages, int pauseMs) {
  SysexProtocol protocol(state, link.Output());
  // Taken before messages is moved into the sequence below.
  const std::size_t total = messages.size();
  backup::RestoreSequence sequence([&](std::span<const std::uint8_t> message) { protocol.SendRaw(message); },
                                   std::move(messages), std::chrono::milliseconds(pauseMs));
  // Sent to the port is not yet arrived: the device answers the identity request only once it
  // took everything before it, so the client is not closed on messages still under way.
  QTimer confirmation;
  confirmation.setSingleShot(true);
  QObject::connect(&confirmation, &QTimer::timeout, [&] {
    std::fprintf(stderr, "dazur-backup: the device did not answer after the restore; whether all arrived is unknown\n");
    QCoreApplication::exit(kMissing);
  });
  link.OnSysex = [&](const std::uint8_t* bytes, std::size_t count) {
    // Only an identity reply while the timer runs counts; SysEx before the last message, or after
    // confirmation, is ignored.
    if (!confirmation.isActive() || !CarriesReplyHeader(kReplyIdentity, 0, bytes, count)) return;
    confirmation.stop();
    std::fprintf(stderr, "restore ... confirmed by the device\n");
    QCoreApplication::exit(kDone);
  };
  // Reports about every quarter. With 100 messages it reports at 25, 50, 75 and 100. With fewer
  // than 4 it starts at 0, so every message is reported.
  std::size_t nextReport = total / 4;
  sequence.OnProgress = [&](std::size_t sent, std::size_t all) {
    // The last message is always reported, whatever nextReport is.
    if (sent < nextReport && sent != all) return;
    std::fprintf(stderr, "restore ... %zu of %zu messages sent\n", sent, all);
    nextReport = sent + (all + 3) / 4;
  };
  sequence.OnFinished = [&](const backup::RestoreResult& result) {
    if (!result.error.empty()) {
      std::fprintf(stderr, "dazur-backup: %s after %zu of %zu messages\n", result.error.c_str(), result.sent,
                   result.total);
      QCoreApplication::exit(kMissing);
      return;
    }
    try {
      protocol.RequestIdentity();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "dazur-backup: %s\n", error.what());
      QCoreApplication::exit(kMissing);
      return;
    }
    // The same wait the backup allows for each reply.
    confirmation.start(backup::BackupSequence::kReplyTimeout);
  };
  QTimer::singleShot(0, [&] { sequence.Start(); });
  return QCoreApplication::exec();
}

}  // namespace

// Arguments are parsed before QCoreApplication exists, so help and refusals end without Qt. A
// restore's file is read before any MIDI client is created.
int main(int argc, char** argv) {
  int exitCode = kDone;
  // argv + 1 skips the program's own name.
  const std::optional<Options> options = Parse(std::vector<std::string>(argv + 1, argv + argc), exitCode);
  if (!options) return exitCode;

  QCoreApplication app(argc, argv);
  // The user's configuration folder is dazur's.
  QCoreApplication::setApplicationName("dazur");
  InstallToolTranslators();

  // A restore checks its file whole before any port is touched: a bad file sends nothing.
  backup::SyxContents contents;
  if (options->command == "restore") {
    try {
      contents = backup::ReadSyxFile(options->file);
    } catch (const std::exception& error) {
      // A file that cannot be read counts as bad usage, exit 2, as kUsage says.
      return Fail(kBadUsage, options->file + ": " + error.what());
    }
    // Nothing sent is nothing restored, whatever the device says to the question after it.
    if (contents.messages.empty()) return Fail(kBadUsage, options->file + ": the file holds no message for the device");
  }

  // Created before --list is handled, since listing needs the backend too.
  DeviceLink link(options->api);
  // No MIDI system at all is not the same as a port missing from one.
  if (!link.Backend().SystemPresent()) {
    return Fail(kNoSuchPort, link.Backend().Api() == midi::RtApi::Jack
                                 ? "no JACK server is running (start one, or use --api alsa)"
                                 : "the ALSA sequencer cannot be opened (no /dev/snd/seq; or use --api jack)");
  }
  // Listing needs neither ports nor dazur.ini.
  if (options->command == "list") return List(link.Backend());

  std::string in = options->in, out = options->out;
  // Kept only when neither --pause nor a dazur.ini supplies a pause.
  int pauseMs = static_cast<int>(backup::RestoreSequence::kDefaultPause.count());
  const bool restore = options->command == "restore";
  // dazur.ini is read only when the line lacks ports, or for a restore without --pause. E.g. a
  // backup with --in and --out never reads it.
  const std::optional<IniSettings> ini = in.empty() || (restore && !options->pauseMs) ? ReadIni() : std::nullopt;
  if (in.empty()) {
    // kNoPort in the file means no port was chosen there.
    if (!ini || ini->in == kNoPort || ini->out == kNoPort) {
      return Fail(kBadUsage, "no ports: give --in and --out, or choose them in dazur's Midi Setup");
    }
    std::fprintf(stderr, "ports from %s\n", ini->path.c_str());
    in = ini->in;
    out = ini->out;
  }
  // Precedence: --pause, then dazur.ini (even when it was read only for its ports), then the
  // default.
  if (options->pauseMs) {
    pauseMs = *options->pauseMs;
  } else if (ini) {
    pauseMs = ini->pauseMs;
  }
  const std::string problem = link.Open(in, out);
  if (!problem.empty()) return Fail(kNoSuchPort, problem);

  // The protocol objects in RunBackup and RunRestore are built on this state, which carries the
  // names of the opened ports.
  TDeviceState state;
  state.MidiInName = in;
  state.MidiOutName = out;
  if (options->command == "backup") return RunBackup(link, state, options->file);
  // contents is filled only for a restore, so its messages are moved here only then.
  return RunRestore(link, state, std::move(contents.messages), pauseMs);
}
