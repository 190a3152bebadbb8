// dazur-flood: a MIDI client that floods whoever listens with SysEx, to check that the editor
// stays up and its memory flat under a stream of messages it cannot handle. By default it sends
// identity replies, which the editor fails to handle when started without its list files.
#include <rtmidi/RtMidi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

void PrintUsage() {
  std::puts(
      "usage: dazur-flood [options]\n"
      "\n"
      "Opens the virtual output \"NAME:midi\" and, once something is connected to it (or after\n"
      "--wait seconds), sends COUNT SysEx messages spread over SECONDS.\n"
      "\n"
      "  --api jack|alsa   MIDI system (default: jack)\n"
      "  --name NAME       client name (default: dazur-flood out)\n"
      "  --count N         messages to send (default: 16000)\n"
      "  --seconds S       spread over this many seconds (default: 51)\n"
      "  --wait S          wait this long before sending (default: 5)\n"
      "  --hex BYTES       the message, hex digits without blanks\n"
      "                    (default: F07E0006023F2501010001000205F7, an identity reply)\n"
      "  --help            this text");
}

std::vector<unsigned char> FromHex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  RtMidi::Api api = RtMidi::UNIX_JACK;
  std::string name = "dazur-flood out";
  long count = 16000;
  double seconds = 51, wait = 5;
  std::string hex = "F07E0006023F2501010001000205F7";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--api" && hasValue) {
      // Any value other than "alsa" selects JACK, so a misspelt system name is not reported.
      api = std::string(argv[++i]) == "alsa" ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
    } else if (arg == "--name" && hasValue) {
      name = argv[++i];
    } else if (arg == "--count" && hasValue) {
      // atol yields 0 for text that is not a number, and then the loop below sends nothing.
      count = std::atol(argv[++i]);
    } else if (arg == "--seconds" && hasValue) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--wait" && hasValue) {
      wait = std::atof(argv[++i]);
    } else if (arg == "--hex" && hasValue) {
      hex = argv[++i];
    } else {
      std::fprintf(stderr, "dazur-flood: unknown argument '%s' (see --help)\n", arg.c_str());
      return 2;
    }
  }
  // Each pair of hex digits becomes one byte, so the default 30 digits give a 15-byte message from
  // F0 to F7; with an odd number of digits the last one is ignored.
  const std::vector<unsigned char> message = FromHex(hex);
  try {
    RtMidiOut out(api, name);
    out.openVirtualPort("midi");
    std::printf("dazur-flood: sending on \"%s:midi\" in %.0f s\n", name.c_str(), wait);
    std::fflush(stdout);
    // The wait happens once, before the first message, and the output port is already open during
    // it.
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    const auto start = std::chrono::steady_clock::now();
    // One interval per message: with the defaults, 51 s / 16000 = 3.1875 ms. A count of zero or
    // less divides by 1 instead, and the loop then sends nothing.
    const auto step = std::chrono::duration<double>(seconds / static_cast<double>(count > 0 ? count : 1));
    for (long n = 0; n < count; ++n) {
      // Each send is timed from start rather than from the previous send, so delays do not add up.
      // If sending falls behind, the later sleeps return at once until it has caught up.
      std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(step * n));
      out.sendMessage(&message);
    }
    // The measured time starts at the first scheduled send and leaves out the wait.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("dazur-flood: sent %ld messages in %.1f s\n", count, took);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let the last ones leave
  } catch (const RtMidiError& error) {
    std::fprintf(stderr, "dazur-flood: %s\n", error.getMessage().c_str());
    return 1;
  }
  return 0;
}
