// The search for the device on a real MIDI system: dazur-device among silent clients on the
// private JACK server, found by its identity reply, every port of the search gone afterwards.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <optional>

#include "app/DeviceSearch.h"
#include "e2e/DeviceProcess.h"
#include "e2e/JackReceiver.h"
#include "midi/RtMidiBackend.h"
#include "midi/TMidiInput.h"
#include "midi/TMidiOutput.h"
#include "support/EventLoop.h"

namespace dazur {

void PrintTo(const DevicePair& pair, std::ostream* out) { *out << "{" << pair.input << ", " << pair.output << "}"; }

namespace {

// A client whose MIDI outputs never send anything: inputs to listen on that stay quiet.
class QuietOutputs {
 public:
  QuietOutputs(const std::string& name, int count) {
    client_ = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (client_ == nullptr) return;
    for (int i = 0; i < count; ++i) {
      ports_.push_back(jack_port_register(client_, ("out" + std::to_string(i)).c_str(), JACK_DEFAULT_MIDI_TYPE,
                                          JackPortIsOutput, 0));
    }
    // A client in the graph runs every cycle, or whoever listens to it waits in vain.
    jack_set_process_callback(client_, &QuietOutputs::Process, this);
    jack_activate(client_);
  }
  ~QuietOutputs() {
    if (client_ != nullptr) jack_client_close(client_);
  }
  bool Ok() const { return client_ != nullptr; }

 private:
  static int Process(jack_nframes_t frames, void* self) {
    for (jack_port_t* port : static_cast<QuietOutputs*>(self)->ports_) {
      if (port != nullptr) jack_midi_clear_buffer(jack_port_get_buffer(port, frames));
    }
    return 0;
  }
  jack_client_t* client_ = nullptr;
  std::vector<jack_port_t*> ports_;
};

// The ports a client has on the server now.
std::vector<std::string> PortsOf(const std::string& client) {
  std::vector<std::string> names;
  jack_client_t* look = jack_client_open("dazur-e2e-look", JackNoStartServer, nullptr);
  if (look == nullptr) return names;
  const char** ports = jack_get_ports(look, ("^" + client + ":").c_str(), nullptr, 0);
  for (const char** p = ports; p != nullptr && *p != nullptr; ++p) names.emplace_back(*p);
  if (ports != nullptr) jack_free(ports);
  jack_client_close(look);
  return names;
}

TEST(DeviceSearchOnJack, FindsDazurDeviceAmongQuietClientsAndLeavesNoPortBehind) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  const std::string tag = std::to_string(getpid());
  test::DeviceProcess device("dazur-e2e-sought-" + tag, {"--verbose"});
  ASSERT_TRUE(device.Ready());
  test::JackReceiver quiet1("dazur-e2e-quiet1-" + tag);
  test::JackReceiver quiet2("dazur-e2e-quiet2-" + tag);
  test::JackReceiver quiet3("dazur-e2e-quiet3-" + tag);
  QuietOutputs talkers("dazur-e2e-talkers-" + tag, 3);
  ASSERT_TRUE(quiet1.Ok() && quiet2.Ok() && quiet3.Ok() && talkers.Ok());

  const std::string client = "dazur-e2e-search-" + tag;
  auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, client);
  DeviceSearch search(backend, backend);
  std::optional<DeviceSearchResult> result;
  search.OnFinished = [&](const DeviceSearchResult& r) { result = r; };
  QElapsedTimer clock;
  clock.start();
  search.Start();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return result.has_value(); }, std::chrono::milliseconds(10'000)));
  const qint64 took = clock.elapsed();

  EXPECT_EQ(result->found, (std::vector<DevicePair>{{device.OutPort(), device.InPort()}}));
  EXPECT_TRUE(result->skipped.empty()) << result->skipped.front().name << ": " << result->skipped.front().error;
  EXPECT_EQ(result->outputsAsked, 4u);
  EXPECT_EQ(result->inputsHeard, 4u) << "the device's output and the three quiet ones, all at once";
  EXPECT_LT(took, 5 * 500 + 1000) << "a window per output, the quiet one before the second question, the openings";
  std::printf("[ measured ] search over %zu outputs and %zu inputs: %lld ms\n", result->outputsAsked,
              result->inputsHeard, static_cast<long long>(took));

  // The device heard the question twice, the second time alone, and nothing else.
  EXPECT_EQ(device.TakeReceived(500), (QStringList{"F0 7E 00 06 01 F7", "F0 7E 00 06 01 F7"}));
  // The further inputs are gone with the search; the client's own two stay for the editor.
  auto own = PortsOf(client);
  std::sort(own.begin(), own.end());
  EXPECT_EQ(own, (std::vector<std::string>{client + ":in", client + ":out"}));

  // What was found opens as the editor's own pair: nothing of the search holds on to it.
  midi::TMidiOutput output(backend);
  midi::TMidiInput input(backend);
  output.SetProductName(result->found.at(0).output);
  input.SetProductName(result->found.at(0).input);
  EXPECT_TRUE(output.OpenPort());
  input.OpenPort();
  EXPECT_TRUE(input.IsOpen());
}

// Two devices, the one asked first answering after 600 ms: in the second one's window, before the
// second one's own answer at 300 ms. Its reply is no answer of the second one's output.
TEST(DeviceSearchOnJack, ALateFirstDeviceIsNotPairedWithTheNextOutput) {
  if (!test::JackServerConfigured()) GTEST_SKIP() << "no private JACK server; run through scripts/test";
  const std::string tag = std::to_string(getpid());
  test::DeviceProcess late("dazur-e2e-late-" + tag, {"--verbose", "--reply-delay", "600"});
  ASSERT_TRUE(late.Ready());
  test::DeviceProcess prompt("dazur-e2e-prompt-" + tag, {"--verbose", "--reply-delay", "300"});
  ASSERT_TRUE(prompt.Ready());

  auto backend = std::make_shared<midi::RtMidiBackend>(midi::RtApi::Jack, "dazur-e2e-search-" + tag);
  DeviceSearch search(backend, backend);
  std::vector<std::string> asked;
  search.OnProgress = [&](std::size_t, std::size_t, const std::string& output) { asked.push_back(output); };
  std::optional<DeviceSearchResult> result;
  search.OnFinished = [&](const DeviceSearchResult& r) { result = r; };
  QElapsedTimer clock;
  clock.start();
  search.Start();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return result.has_value(); }, std::chrono::milliseconds(10'000)));
  const qint64 took = clock.elapsed();
  std::printf("[ measured ] search over %zu outputs with a late first device: %lld ms\n", result->outputsAsked,
              static_cast<long long>(took));

  // What this test is about: the late one asked just before the other.
  const auto lateAt = std::find(asked.begin(), asked.end(), late.InPort());
  ASSERT_NE(lateAt, asked.end());
  ASSERT_TRUE(lateAt + 1 != asked.end() && lateAt[1] == prompt.InPort()) << "the ports are listed as registered";

  // Pairs of other clients on the server are no concern here.
  std::vector<DevicePair> ours;
  for (const DevicePair& pair : result->found) {
    for (const std::string& port : {late.InPort(), late.OutPort(), prompt.InPort(), prompt.OutPort()}) {
      if (pair.input == port || pair.output == port) {
        ours.push_back(pair);
        break;
      }
    }
  }
  EXPECT_EQ(ours, (std::vector<DevicePair>{{prompt.OutPort(), prompt.InPort()}}));
  EXPECT_LT(took, static_cast<qint64>(result->outputsAsked + 2) * 500 + 1000)
      << "a window per output, the quiet one, the second question and the openings";
  EXPECT_EQ(late.TakeReceived(500), QStringList{"F0 7E 00 06 01 F7"}) << "answered too late to be asked again";
  EXPECT_EQ(prompt.TakeReceived(500), (QStringList{"F0 7E 00 06 01 F7", "F0 7E 00 06 01 F7"}));
}

}  // namespace
}  // namespace dazur
