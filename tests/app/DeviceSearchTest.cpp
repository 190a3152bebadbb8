// The search for the device over the virtual MIDI system: which pair it finds, what it leaves
// out, that it asks nothing but who is there, and that it leaves no port open.
#include "app/DeviceSearch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <optional>

#include "midi/VirtualMidiBackend.h"
#include "support/EventLoop.h"

namespace dazur {

void PrintTo(const DevicePair& pair, std::ostream* out) { *out << "{" << pair.input << ", " << pair.output << "}"; }

namespace {

using Bytes = std::vector<std::uint8_t>;
using Op = midi::VirtualMidiBackend::Op;

const Bytes kIdentityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
const Bytes kDeviceReply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};
// Another maker's box answers the same question: no "3F25" in it.
const Bytes kForeignReply = {0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x42, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7};
constexpr std::chrono::milliseconds kWindow{60};

class DeviceSearchTest : public testing::Test {
 protected:
  // Four outputs and three inputs; the device listens on "Dev Out" and answers on "Dev In".
  std::shared_ptr<midi::VirtualMidiBackend> backend = std::make_shared<midi::VirtualMidiBackend>(
      std::vector<std::string>{"Out A", "Out B", "Dev Out", "Out D"}, "Default",
      std::vector<std::string>{"In A", "In B", "Dev In"});

  // Whoever listens on output `listensOn` answers an identity request with `reply` on input
  // `answersOn`, `after` the request came.
  void Answer(int listensOn, unsigned answersOn, Bytes reply = kDeviceReply,
              std::chrono::milliseconds after = std::chrono::milliseconds(0)) {
    answers.push_back({listensOn, answersOn, std::move(reply), after});
    backend->SetReceiver([this](int device, const std::uint8_t* bytes, std::size_t length) {
      if (Bytes(bytes, bytes + length) != kIdentityRequest) return;
      for (const auto& a : answers) {
        if (a.listensOn != device) continue;
        if (a.after.count() == 0) {
          backend->Inject(a.answersOn, a.reply);
        } else {
          // Owns what it needs: a late answer may come after the test that asked for it.
          QTimer::singleShot(a.after, Qt::PreciseTimer,
                             [backend = backend, in = a.answersOn, reply = a.reply] { backend->Inject(in, reply); });
        }
      }
    });
  }

  DeviceSearchResult Run(DeviceSearch& search) {
    std::optional<DeviceSearchResult> result;
    int finished = 0;
    search.OnFinished = [&](const DeviceSearchResult& r) {
      result = r;
      ++finished;
    };
    search.Start();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return result.has_value(); }));
    test::ProcessPendingEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(search.Running());
    return result.value_or(DeviceSearchResult{});
  }
  DeviceSearchResult Run(std::vector<std::string> leftOut = {}) {
    DeviceSearch search(backend, backend, std::move(leftOut), kWindow);
    return Run(search);
  }

  // Every port the search opened is closed again; refused is the number of inputs that would not open.
  void ExpectAllClosed(int refused = 0) {
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return backend->OpenOutputs() == 0; }));
    EXPECT_EQ(backend->Calls(Op::OpenInput) - refused, backend->Calls(Op::CloseInput));
    for (unsigned in = 0; in < 3; ++in) EXPECT_EQ(backend->LentBufferCount(in), 0u) << in;
  }
  std::vector<int> AskedOutputs() const {
    std::vector<int> asked;
    for (const auto& m : backend->Sent()) {
      EXPECT_EQ(m.bytes, kIdentityRequest) << "the search asks who is there and says nothing else";
      asked.push_back(m.device);
    }
    return asked;
  }

  struct AnswerRule {
    int listensOn;
    unsigned answersOn;
    Bytes reply;
    std::chrono::milliseconds after{0};
  };
  std::vector<AnswerRule> answers;
};

TEST_F(DeviceSearchTest, FindsTheDeviceOnTheThirdPairAskingEachOutputOnceAndItsOwnOnceMore) {
  Answer(2, 2);
  QElapsedTimer clock;
  clock.start();
  const DeviceSearchResult result = Run();
  EXPECT_EQ(result.found, (std::vector<DevicePair>{{"Dev In", "Dev Out"}}));
  EXPECT_TRUE(result.skipped.empty());
  EXPECT_EQ(result.outputsAsked, 4u);
  EXPECT_EQ(result.inputsHeard, 3u);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(AskedOutputs(), (std::vector<int>{0, 1, 2, 3, 2})) << "in turn, in the listed order, then the one that answered";
  // One window per output, the quiet one and the opening; the confirming answer ends its window.
  EXPECT_GE(result.took, 5 * kWindow);
  EXPECT_LT(clock.elapsed(), 5 * kWindow.count() + 400);
  ExpectAllClosed();
}

TEST_F(DeviceSearchTest, NothingAnsweringFindsNothingAndClosesEverything) {
  const DeviceSearchResult result = Run();
  EXPECT_TRUE(result.found.empty());
  EXPECT_TRUE(result.skipped.empty());
  EXPECT_EQ(AskedOutputs().size(), 4u);
  ExpectAllClosed();
}

TEST_F(DeviceSearchTest, APortThatWillNotOpenIsSkippedAndNamedTheRestIsSearched) {
  Answer(2, 2);
  backend->FailOpening("Out B", midi::result::Allocated);
  backend->FailOpening("In A", midi::result::Allocated);
  const DeviceSearchResult result = Run();
  EXPECT_EQ(result.found, (std::vector<DevicePair>{{"Dev In", "Dev Out"}}));
  EXPECT_EQ(result.skipped, (std::vector<SkippedPort>{{"In A", true, "Das MIDI-Gerät wird schon verwendet."},
                                                     {"Out B", false, "Das MIDI-Gerät wird schon verwendet."}}));
  EXPECT_EQ(result.outputsAsked, 3u);
  EXPECT_EQ(result.inputsHeard, 2u);
  EXPECT_EQ(AskedOutputs(), (std::vector<int>{0, 2, 3, 2}));
  ExpectAllClosed(1);
}

// Only the input that brought the device's reply, to the output asked just then, makes a pair.
TEST_F(DeviceSearchTest, AReplyOnlyCountsOnTheInputItCameInOnAndOnlyTheDevicesOwn) {
  struct Case {
    const char* what;
    std::vector<AnswerRule> rules;
    std::vector<DevicePair> found;
  };
  const std::vector<Case> cases = {
      {"the device answers on an input whose place differs from its output's", {{1, 2, kDeviceReply}},
       {{"Dev In", "Out B"}}},
      {"another maker's box answering on the first input is not the device", {{0, 0, kForeignReply}, {2, 2, kDeviceReply}},
       {{"Dev In", "Dev Out"}}},
      {"a reply to output D on input B counts for D alone", {{3, 1, kDeviceReply}}, {{"In B", "Out D"}}},
      {"two devices: both pairs, in the order asked", {{3, 0, kDeviceReply}, {1, 2, kDeviceReply}},
       {{"Dev In", "Out B"}, {"In A", "Out D"}}},
      // Asked first, it answers in the second output's window: that is not the second output's answer.
      {"a device that answers after one and a half windows is paired with no other output",
       {{0, 0, kDeviceReply, kWindow * 3 / 2}, {1, 1, kDeviceReply}},
       {{"In B", "Out B"}}},
      // Each late one lands in the next one's window; the device on "Dev Out" answers at once.
      {"two late devices in a row: neither late reply makes a pair, the prompt device's does",
       {{0, 0, kDeviceReply, kWindow * 3 / 2}, {1, 1, kDeviceReply, kWindow * 3 / 2}, {2, 2, kDeviceReply}},
       {{"Dev In", "Dev Out"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend->ClearSent();
    answers.clear();
    backend->SetReceiver(nullptr);
    for (const AnswerRule& rule : c.rules) Answer(rule.listensOn, rule.answersOn, rule.reply, rule.after);
    EXPECT_EQ(Run().found, c.found);
    ExpectAllClosed();
  }
}

TEST_F(DeviceSearchTest, AReplyThatCameBeforeTheRequestIsNotTakenForIt) {
  DeviceSearch search(backend, backend, {}, kWindow);
  // Before each output is asked, the inputs are already open: a reply that waits there is old.
  search.OnProgress = [&](std::size_t, std::size_t, const std::string& output) {
    if (output == "Out B") backend->Inject(2, kDeviceReply);
  };
  EXPECT_TRUE(Run(search).found.empty());
}

TEST_F(DeviceSearchTest, DevicesLeftOutAreNeitherOpenedNorAsked) {
  Answer(2, 2);
  const DeviceSearchResult result = Run({"Dev Out", "Dev In"});
  EXPECT_TRUE(result.found.empty());
  EXPECT_EQ(AskedOutputs(), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(result.inputsHeard, 2u);
  EXPECT_EQ(backend->Calls(Op::OpenInput), 2);
}

TEST_F(DeviceSearchTest, ACancelClosesEveryPortAtOnceAndKeepsOnlyConfirmedPairs) {
  Answer(0, 1);
  DeviceSearch search(backend, backend, {}, std::chrono::milliseconds(10'000));
  std::optional<DeviceSearchResult> result;
  search.OnFinished = [&](const DeviceSearchResult& r) { result = r; };
  search.OnProgress = [&](std::size_t number, std::size_t, const std::string&) {
    // The second output is asked once the first one's window is over; a long window here.
    EXPECT_EQ(number, 1u);
  };
  search.Start();
  ASSERT_TRUE(search.Running());
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return backend->Sent().size() == 1; }));
  test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));  // the reply is handed over
  search.Cancel();
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->cancelled);
  EXPECT_TRUE(result->found.empty()) << "a reply in the first round is not yet a pair";
  EXPECT_FALSE(search.Running());
  ExpectAllClosed();
}

TEST_F(DeviceSearchTest, ACancelWhileConfirmingKeepsThePairsAlreadyConfirmed) {
  // Both answer in time; the second one only late in its window, so the cancel comes before it.
  Answer(0, 1);
  Answer(2, 2, kDeviceReply, kWindow * 2 / 3);
  DeviceSearch search(backend, backend, {}, kWindow);
  std::optional<DeviceSearchResult> result;
  search.OnFinished = [&](const DeviceSearchResult& r) { result = r; };
  search.Start();
  // Four in the first round, then "Out A" and "Dev Out" once more.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return backend->Sent().size() == 6; }));
  search.Cancel();
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->cancelled);
  EXPECT_EQ(result->found, (std::vector<DevicePair>{{"In B", "Out A"}}));
  EXPECT_EQ(AskedOutputs(), (std::vector<int>{0, 1, 2, 3, 0, 2}));
  ExpectAllClosed();
}

}  // namespace
}  // namespace dazur
