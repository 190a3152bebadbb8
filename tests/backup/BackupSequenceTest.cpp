// The backup's fetch over a scripted device: what arrives is kept and nothing twice, a silent
// request is asked once more and then given up, a cancel keeps what came.
#include "backup/BackupSequence.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <map>
#include <optional>

#include "app/ReplyHeaders.h"
#include "app/SysexProtocol.h"
#include "backup/DeviceMemory.h"
#include "support/EventLoop.h"

namespace dazur::backup {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Base wait before a silent request is asked again; the delays below are built from it: 1.5× lands
// after the retry went out, 0.9× lands within a wait, 3× outlasts any retry.
constexpr auto kTimeout = 100ms;

// A device that answers each request from its memory after a delay the test chooses per item and
// attempt, or not at all; what the sequence made of each reply is kept.
class ScriptedDevice {
 public:
  // The default Answer replies at once with the bytes unchanged; an empty `after` keeps the device
  // silent for that attempt.
  struct Answer {
    std::optional<std::chrono::milliseconds> after = 0ms;  // nullopt: never
    std::function<void(Bytes&)> change = {};              // the reply as sent, changed
  };
  // Per item and attempt: attempts count from 1 for each item name, so a retry of the same item
  // sees 2.
  std::function<Answer(const BackupItem&, int attempt)> script = [](const BackupItem&, int) { return Answer{}; };

  device::SimulatedDevice memory;
  BackupSequence* sequence = nullptr;
  // Every request in the order sent, retries included, mapped back to its item.
  std::vector<BackupItem> requests;
  std::vector<std::pair<BackupItem, bool>> taken;  // each reply delivered, and whether Take took it

  // Turns the request into the device's reply at once, but hands it to Take only from the event
  // loop. Even at 0ms the reply therefore reaches the sequence after Send has returned.
  void Send(std::span<const std::uint8_t> payload) {
    const BackupItem item = ItemOf(payload);
    requests.push_back(item);
    // The attempt is counted before the script is asked, so a silent attempt still counts towards
    // the next one.
    const Answer answer = script(item, ++attempts_[ItemName(item)]);
    if (!answer.after) return;
    // The simulated memory gets the same payload wrapped as a dump request and must produce
    // exactly one message. The change is applied to that copy only, so the memory itself and
    // `expected` stay as they were.
    std::vector<device::Message> replies = memory.Receive(BuildDeviceMessage(sysex::kDumpRequest, payload));
    ASSERT_EQ(replies.size(), 1u);
    Bytes reply = replies.front();
    if (answer.change) answer.change(reply);
    QTimer::singleShot(*answer.after, &context_, [this, item, reply] {
      taken.emplace_back(item, sequence->Take(reply.data(), reply.size()));
    });
  }

  // Counts exact (item, result) pairs: in the twin test set 4 shows once with true and once with
  // false.
  std::size_t TimesTaken(const BackupItem& item, bool took) const {
    return static_cast<std::size_t>(
        std::count(taken.begin(), taken.end(), std::pair<BackupItem, bool>(item, took)));
  }

 private:
  // Finds the item whose request payload matches byte for byte. An unknown payload fails the test
  // but still returns a default item, so Send can go on.
  static BackupItem ItemOf(std::span<const std::uint8_t> payload) {
    for (const BackupItem& item : AllItems()) {
      if (std::ranges::equal(RequestPayload(item), payload)) return item;
    }
    ADD_FAILURE() << "a request for nothing the backup holds";
    return {};
  }
  std::map<std::string, int> attempts_;
  QObject context_;  // replies still under way die with the device
};

class BackupSequenceTest : public testing::Test {
 protected:
  // `expected` is read from the scrambled memory before any run, so every comparison is against
  // what the device really holds. The callbacks turn each event into a readable string; an item
  // done without data gets " fehlt".
  void SetUp() override {
    test::Scramble(device.memory, 7);
    expected = test::BackupOfMemory(device.memory);
    device.sequence = &sequence;
    sequence.OnProgress = [this](std::size_t n, std::size_t total, const BackupItem& item) {
      progress.push_back(std::to_string(n) + " von " + std::to_string(total) + " " + ItemName(item));
    };
    sequence.OnRetry = [this](const BackupItem& item) { retried.push_back(ItemName(item)); };
    sequence.OnItemDone = [this](const BackupItem& item, bool received) {
      done.push_back(ItemName(item) + (received ? "" : " fehlt"));
    };
    sequence.OnFinished = [this](const BackupResult& r) { result = r; };
  }

  // Returns false if OnFinished does not come within 10s, so an ASSERT on Run stops the test
  // before `result` is dereferenced.
  bool Run() {
    sequence.Start();
    return test::ProcessEventsUntil([&] { return result.has_value(); }, 10s);
  }

  static BackupItem Item(std::uint8_t kind, std::uint8_t number = 0) { return {kind, number}; }

  ScriptedDevice device;
  DeviceBackup expected;
  // Every request goes through the scripted device, and replies come back through
  // `device.sequence`.
  BackupSequence sequence{[this](std::span<const std::uint8_t> payload) { device.Send(payload); }, AllItems(), kTimeout};
  std::vector<std::string> progress, retried, done;
  std::optional<BackupResult> result;
};

TEST_F(BackupSequenceTest, WhenAllAnswerEveryItemIsFetchedOnceInOrder) {
  ASSERT_TRUE(Run());
  EXPECT_TRUE(result->Complete());
  EXPECT_FALSE(result->cancelled);
  EXPECT_EQ(result->backup, expected);
  // One request per item and no retries: the requests equal AllItems exactly.
  EXPECT_EQ(device.requests, AllItems());
  // 7 fixed items plus 20 percussion sets make the 27 counted in "n von 27".
  std::vector<std::string> names = {"System", "Effekte", "Sound Kick", "Sound Snare", "Sound Hihat", "Sound Percussion",
                                    "Sound Bass"};
  for (int set = 0; set < 20; ++set) names.push_back("PercSet " + std::to_string(set));
  ASSERT_EQ(progress.size(), 27u);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(progress[i], std::to_string(i + 1) + " von 27 " + names[i]);
  EXPECT_EQ(done, names);
  EXPECT_TRUE(retried.empty());
}

TEST_F(BackupSequenceTest, AnItemThatNeverAnswersIsAskedTwiceThenMissingAndTheRestIsSaved) {
  const BackupItem hihat = Item(kReplySound, kHihat);
  device.script = [&](const BackupItem& item, int) {
    // Hihat stays silent on every attempt; every other item answers at once.
    return item == hihat ? ScriptedDevice::Answer{std::nullopt} : ScriptedDevice::Answer{};
  };
  ASSERT_TRUE(Run());
  EXPECT_EQ(result->missing, std::vector<BackupItem>{hihat});
  EXPECT_EQ(retried, std::vector<std::string>{"Sound Hihat"});
  EXPECT_EQ(std::count(device.requests.begin(), device.requests.end(), hihat), 2);
  // 27 items plus the one retry for Hihat.
  EXPECT_EQ(device.requests.size(), 28u);
  // Hihat is the fifth item (System, Effekte, Kick, Snare, Hihat).
  EXPECT_EQ(done[4], "Sound Hihat fehlt");
  DeviceBackup withoutHihat = expected;
  // `sounds` is indexed by part number minus one.
  withoutHihat.sounds[kHihat - 1].reset();
  EXPECT_EQ(result->backup, withoutHihat);
}

TEST_F(BackupSequenceTest, AReplyWithAValueItsParameterCannotHoldIsRefusedAndSaidSo) {
  const BackupItem hihat = Item(kReplySound, kHihat);
  device.script = [&](const BackupItem& item, int) {
    if (!(item == hihat)) return ScriptedDevice::Answer{};
    return ScriptedDevice::Answer{0ms, [](Bytes& reply) { reply[kDumpData + 0x15] = 121; }};  // LFO Rate past 120
  };
  std::vector<std::string> refused;
  sequence.OnRefused = [&](const BackupItem& item) { refused.push_back(ItemName(item)); };
  ASSERT_TRUE(Run());
  // Each refused reply is reported, so the retry's refusal shows up as a second entry.
  EXPECT_EQ(refused, (std::vector<std::string>{"Sound Hihat", "Sound Hihat"})) << "asked once more, refused again";
  EXPECT_EQ(result->missing, std::vector<BackupItem>{hihat});
  EXPECT_EQ(result->refused, std::vector<BackupItem>{hihat});
  EXPECT_FALSE(result->backup.sounds[kHihat - 1]);
  // The neighbouring sound is still saved: a refusal costs only its own item.
  EXPECT_TRUE(result->backup.sounds[kPercussion - 1]);
}

TEST_F(BackupSequenceTest, AReplyArrivingAfterTheRetryIsTakenOnceAndItsTwinNever) {
  const BackupItem set4 = Item(kReplyPercSet, 4);
  device.script = [&](const BackupItem& item, int attempt) {
    if (!(item == set4)) return ScriptedDevice::Answer{};
    // First reply at 1.5× timeout: the retry leaves at 1×, then this reply arrives while set 4 is
    // still awaited, and it is taken.
    if (attempt == 1) return ScriptedDevice::Answer{kTimeout * 3 / 2};  // after the retry went out
    // The retry's reply comes later still, and differs: taking it would overwrite the first.
    return ScriptedDevice::Answer{kTimeout * 9 / 10, [](Bytes& reply) { reply[8] ^= 0x01; }};
  };
  ASSERT_TRUE(Run());
  // The twin lands near 1.9× timeout, possibly after OnFinished, so the test waits for all 28
  // deliveries: 27 items plus the twin.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return device.taken.size() == 28; }));
  EXPECT_TRUE(result->Complete());
  EXPECT_EQ(retried, std::vector<std::string>{"PercSet 4"});
  EXPECT_EQ(device.TimesTaken(set4, true), 1u);
  EXPECT_EQ(device.TimesTaken(set4, false), 1u);
  EXPECT_EQ(std::count(done.begin(), done.end(), "PercSet 4"), 1);
  // The backup equals memory, so the flipped byte of the twin never got in.
  EXPECT_EQ(result->backup, expected);
}

TEST_F(BackupSequenceTest, ACancelKeepsWhatArrivedAndAsksNothingMore) {
  sequence.OnItemDone = [this](const BackupItem& item, bool) {
    done.push_back(ItemName(item));
    // 13 items are System, Effekte, five sounds and sets 0 to 5; cancelling here leaves sets 6 to
    // 19 missing.
    if (done.size() == 13) sequence.Cancel();
  };
  ASSERT_TRUE(Run());
  EXPECT_TRUE(result->cancelled);
  EXPECT_FALSE(sequence.Running());
  const std::vector<BackupItem> all = AllItems();
  EXPECT_EQ(result->missing, std::vector<BackupItem>(all.begin() + 13, all.end()));
  DeviceBackup firstThirteen = expected;
  for (std::size_t set = 6; set < kPercSets; ++set) firstThirteen.percSets[set] = {};
  EXPECT_EQ(result->backup, firstThirteen);

  // Nothing goes out after the cancel, and a reply that comes anyway is not taken.
  test::ProcessEventsUntil([] { return false; }, kTimeout * 3);
  EXPECT_EQ(device.requests.size(), 13u);
  // A reply for set 6, the item next in line, is still refused after the cancel.
  const Bytes late = device.memory.Receive(BuildDeviceMessage(sysex::kDumpRequest, PercSetRequestPayload(6))).front();
  EXPECT_FALSE(sequence.Take(late.data(), late.size()));
}

TEST_F(BackupSequenceTest, OnlyTheAwaitedReplyWholeAndWellFormedIsTaken) {
  // The requests go nowhere and the 10s wait means no retry happens during the test. Replies are
  // fed straight into Take, and only the item currently awaited can be accepted.
  BackupSequence waiting([](std::span<const std::uint8_t>) {}, {Item(kReplySound, kHihat), Item(kReplyPercSet, 0)}, 10s);
  std::optional<BackupResult> finished;
  waiting.OnFinished = [&](const BackupResult& r) { finished = r; };
  auto reply = [&](const std::vector<std::uint8_t>& payload) {
    return device.memory.Receive(BuildDeviceMessage(sysex::kDumpRequest, payload)).front();
  };
  const Bytes hihat = reply(SoundRequestPayload(kHihat));
  const Bytes set0 = reply(PercSetRequestPayload(0));
  Bytes notData = hihat, cut = hihat, noEnd = hihat, notNibble = set0, noDrive = hihat;
  notData[20] = 0x90;
  noDrive[kDumpData + 0x0A] = 0x00;  // Filter Drive starts at 27
  cut.erase(cut.end() - 2);
  noEnd.back() = 0x00;
  // Corrupts one byte of the set reply with a nibble value above 0F.
  notNibble[40] = 0x10;
  struct Case {
    const char* name;
    Bytes message;
  };
  const Case whileHihat[] = {
      {"another part's sound", reply(SoundRequestPayload(kSnare))},
      {"the effects", reply(EffectsRequestPayload())},
      {"the system", reply(SystemRequestPayload())},
      {"the awaited set before its turn", set0},
      {"the identity reply", {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7}},
      {"a byte above 7F", notData},
      {"one byte short", cut},
      {"no F7", noEnd},
      {"a value its parameter cannot hold", noDrive},
  };
  waiting.Start();
  for (const Case& c : whileHihat) EXPECT_FALSE(waiting.Take(c.message.data(), c.message.size())) << c.name;
  // Taking Hihat moves the wait on to set 0, so the same `set0` refused above is now accepted.
  EXPECT_TRUE(waiting.Take(hihat.data(), hihat.size()));
  const Case whileSet0[] = {
      {"another set", reply(PercSetRequestPayload(1))},
      {"a nibble above 0F", notNibble},
      {"the part taken already", hihat},
  };
  for (const Case& c : whileSet0) EXPECT_FALSE(waiting.Take(c.message.data(), c.message.size())) << c.name;
  EXPECT_TRUE(waiting.Take(set0.data(), set0.size()));
  // OnFinished fires inside the last successful Take, with no event loop in between.
  ASSERT_TRUE(finished);
  EXPECT_TRUE(finished->Complete());
  EXPECT_EQ(finished->backup.sounds[kHihat - 1], expected.sounds[kHihat - 1]);
  EXPECT_EQ(finished->backup.WholePercSet(0), expected.WholePercSet(0));
}

TEST_F(BackupSequenceTest, TheWaitForAReplyCountsFromTheRequestsDeparture) {
  // An output that holds each request for a while before it leaves, and a device that answers
  // well within the timeout after that, but not within it counted from the hand-over.
  constexpr auto timeout = 400ms, held = 250ms, answer = 300ms;
  QObject context;
  // The sender needs the sequence before it is constructed, so it reaches it through this pointer,
  // which is set right after construction.
  BackupSequence* slow = nullptr;
  BackupSequence departing(
      [&](std::span<const std::uint8_t> payload) {
        const Bytes reply = device.memory.Receive(BuildDeviceMessage(sysex::kDumpRequest, payload)).front();
        QTimer::singleShot(held, &context, [&, reply] {
          slow->RequestLeft();
          QTimer::singleShot(answer, &context, [&, reply] { slow->Take(reply.data(), reply.size()); });
        });
      },
      DeviceSettingsItems(), timeout);
  slow = &departing;
  int retries = 0;
  departing.OnRetry = [&](const BackupItem&) { ++retries; };
  std::optional<BackupResult> finished;
  departing.OnFinished = [&](const BackupResult& r) { finished = r; };
  departing.Start();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return finished.has_value(); }, 20s));
  EXPECT_TRUE(finished->Complete());
  EXPECT_EQ(retries, 0);
}

TEST_F(BackupSequenceTest, ARequestThatCannotBeSentEndsTheSequenceWithItsText) {
  int sent = 0;
  BackupSequence failing(
      [&](std::span<const std::uint8_t> payload) {
        // The third send throws: System and Effekte are already in, and Kick, the third item,
        // never goes out.
        if (++sent == 3) throw std::runtime_error("MIDI output gone");
        device.Send(payload);
      },
      AllItems(), kTimeout);
  device.sequence = &failing;
  std::optional<BackupResult> finished;
  failing.OnFinished = [&](const BackupResult& r) { finished = r; };
  failing.Start();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return finished.has_value(); }));
  EXPECT_EQ(finished->error, "MIDI output gone");
  // 27 items minus the two received.
  EXPECT_EQ(finished->missing.size(), 25u);
  EXPECT_TRUE(finished->backup.System());
  EXPECT_TRUE(finished->backup.Effects());
  EXPECT_FALSE(finished->backup.sounds[0]);
}

}  // namespace
}  // namespace dazur::backup
