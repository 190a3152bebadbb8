// dazur-device: the simulated groovebox on real MIDI ports. It opens a virtual input and output
// (JACK or ALSA), answers the editor's requests from its own memory and applies its edits.
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

#include "device/SimulatedDevice.h"

namespace {

// The first SIGINT or SIGTERM stops the server cleanly; closing the MIDI client can wait on a
// lock of a stuck server, so a second one ends the process at once.
std::atomic<int> g_signals{0};
static_assert(std::atomic<int>::is_always_lock_free);
void OnSignal(int signal) {
  if (g_signals.fetch_add(1) > 0) _exit(128 + signal);
}

void PrintUsage() {
  std::puts(
      "usage: dazur-device [options]\n"
      "\n"
      "Serves the groovebox's SysEx protocol on two virtual MIDI ports: the editor sends to\n"
      "\"NAME in\" and listens on \"NAME out\". Stops cleanly on SIGINT or SIGTERM; a second\n"
      "one ends it at once.\n"
      "\n"
      "  --api jack|alsa     MIDI system (default: jack)\n"
      "  --name NAME         port name prefix (default: dazur-device)\n"
      "  --rom-version X.YZ  version in the identity reply (default: 1.25)\n"
      "  --flags AB          the two capability flags, each 0 or 1 (default: 11)\n"
      "  --reply-delay MS    answer each message MS milliseconds after it came, 0..60000 (default: 0)\n"
      "  --verbose           print every received message in hex\n"
      "  --help              this text");
}

struct Server {
  using Clock = std::chrono::steady_clock;
  dazur::device::SimulatedDevice device;
  std::unique_ptr<RtMidiOut> out;
  bool verbose = false;
  std::chrono::milliseconds replyDelay{0};
  std::mutex mutex;  // RtMidi may call back on its own thread; replies go out one at a time

  // Late replies wait here for their time. They are sent from a thread of their own: the input's
  // callback runs in JACK's process cycle, which must never sleep.
  struct Due {
    Clock::time_point at;
    std::vector<unsigned char> bytes;
  };
  std::deque<Due> due;
  std::condition_variable dueChanged;
  bool stopping = false;
  std::thread sender;

  static void OnMessage(double, std::vector<unsigned char>* message, void* self) {
    static_cast<Server*>(self)->Handle(*message);
  }

  void Handle(const std::vector<unsigned char>& message) {
    std::lock_guard lock(mutex);
    if (verbose) {
      std::string hex;
      for (unsigned char b : message) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", b);
        hex += digits;
      }
      std::printf("<- %s\n", hex.c_str());
      std::fflush(stdout);
    }
    // The device takes the message now; only its answer is late.
    const Clock::time_point at = Clock::now() + replyDelay;
    for (auto& reply : device.Receive(message.data(), message.size())) {
      if (replyDelay.count() == 0) {
        out->sendMessage(reply.data(), reply.size());
      } else {
        due.push_back({at, std::move(reply)});
        dueChanged.notify_one();
      }
    }
  }

  void StartSender() {
    if (replyDelay.count() == 0) return;
    sender = std::thread([this] {
      std::unique_lock lock(mutex);
      while (!stopping) {
        if (due.empty()) {
          dueChanged.wait(lock);
        } else if (Clock::now() < due.front().at) {
          dueChanged.wait_until(lock, due.front().at);
        } else {
          std::vector<unsigned char> bytes = std::move(due.front().bytes);
          due.pop_front();
          out->sendMessage(bytes.data(), bytes.size());
        }
      }
    });
  }

  // Replies not yet due are dropped: the device is switched off.
  void StopSender() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    dueChanged.notify_one();
    if (sender.joinable()) sender.join();
  }
};

}  // namespace

int main(int argc, char** argv) {
  RtMidi::Api api = RtMidi::UNIX_JACK;
  std::string name = "dazur-device";
  dazur::device::DeviceIdentity identity;
  bool verbose = false;
  long replyDelay = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--api" && hasValue) {
      const std::string value = argv[++i];
      if (value == "jack") {
        api = RtMidi::UNIX_JACK;
      } else if (value == "alsa") {
        api = RtMidi::LINUX_ALSA;
      } else {
        std::fprintf(stderr, "dazur-device: unknown MIDI system '%s'\n", value.c_str());
        return 2;
      }
    } else if (arg == "--name" && hasValue) {
      name = argv[++i];
    } else if (arg == "--rom-version" && hasValue) {
      identity.romVersion = argv[++i];
      if (identity.romVersion.size() != 4 || identity.romVersion[1] != '.') {
        std::fprintf(stderr, "dazur-device: the ROM version has the form X.YZ\n");
        return 2;
      }
    } else if (arg == "--flags" && hasValue) {
      const std::string flags = argv[++i];
      if (flags.size() != 2 || flags.find_first_not_of("01") != std::string::npos) {
        std::fprintf(stderr, "dazur-device: --flags takes two digits, each 0 or 1\n");
        return 2;
      }
      identity.flag1 = flags[0] == '1';
      identity.flag2 = flags[1] == '1';
    } else if (arg == "--reply-delay" && hasValue) {
      const std::string value = argv[++i];
      const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
      replyDelay = digits ? std::strtol(value.c_str(), nullptr, 10) : -1;
      if (replyDelay < 0 || replyDelay > 60'000) {
        std::fprintf(stderr, "dazur-device: --reply-delay takes milliseconds, 0..60000\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "dazur-device: unknown argument '%s' (see --help)\n", arg.c_str());
      return 2;
    }
  }

  Server server;
  server.device.SetIdentity(identity);
  server.verbose = verbose;
  server.replyDelay = std::chrono::milliseconds(replyDelay);
  std::unique_ptr<RtMidiIn> in;
  try {
    in = std::make_unique<RtMidiIn>(api, name + " in");
    server.out = std::make_unique<RtMidiOut>(api, name + " out");
    server.out->openVirtualPort("midi");
    in->ignoreTypes(false, true, true);
    in->setCallback(&Server::OnMessage, &server);
    in->openVirtualPort("midi");
  } catch (const RtMidiError& error) {
    std::fprintf(stderr, "dazur-device: %s\n", error.getMessage().c_str());
    return 1;
  }

  server.StartSender();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("dazur-device: listening on \"%s in:midi\", answering on \"%s out:midi\"\n", name.c_str(),
              name.c_str());
  std::fflush(stdout);
  while (g_signals.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  in->cancelCallback();
  in->closePort();
  server.StopSender();
  server.out->closePort();
  std::puts("dazur-device: stopped");
  return 0;
}
