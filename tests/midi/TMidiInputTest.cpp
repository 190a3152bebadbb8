/*
 * Drives TMidiInput against VirtualMidiBackend, whose Inject delivers bytes for an input device,
 * and reads the results back through NextEvent. The tests cover the fixed error texts, SysEx-only
 * filtering, the removal of clock and active sensing, ring overflow, SysEx split over lent
 * buffers, and cleanup after failed opens and failed buffer hand-backs. The fixture's Settle and
 * the event-loop helpers let notifications raised on another thread arrive on the test thread. The
 * last two tests use DeliverSysex and LentBuffers directly, without a port.
 */
#include "midi/TMidiInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <atomic>
#include <thread>

#include "midi/LentBuffers.h"
#include "midi/TMyMidiHdr.h"
#include "midi/VirtualMidiBackend.h"
#include "support/ErrorOf.h"
#include "support/EventLoop.h"

namespace dazur::midi {
namespace {

using Op = VirtualMidiBackend::Op;
using Bytes = std::vector<std::uint8_t>;

// A complete ten-byte SysEx from F0 to F7; kNote is a three-byte note-on.
const Bytes kSysex = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x03, 0x10, 0xF7};
const Bytes kNote = {0x90, 0x3C, 0x64};

class TMidiInputTest : public testing::Test {
 protected:
  // The last list names the input devices, so "Box In" is id 0, "Other In" is id 1, and 2 is out
  // of range.
  std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>(
      std::vector<std::string>{"Out"}, "Default", std::vector<std::string>{"Box In", "Other In"});
  TMidiInput port{backend};

  // Open alone is not enough: a later test shows that nothing is queued before StartPort.
  void OpenAndStart() {
    port.OpenPort();
    ASSERT_TRUE(port.IsOpen());
    port.StartPort();
  }
  // Lets the wake-up reach the GUI thread.
  void Settle() {
    for (int i = 0; i < 5; ++i) test::ProcessPendingEvents();
  }
  std::vector<Bytes> Drain() {
    std::vector<Bytes> messages;
    // Pulls events until NextEvent returns null. A SysEx event yields its SysexSize bytes, and any
    // other event yields its status and both data bytes, so every short event comes back as three
    // bytes.
    while (auto event = port.NextEvent()) {
      if (event->StatusByte == 0xF0) {
        messages.emplace_back(event->SysexData.get(), event->SysexData.get() + event->SysexSize);
      } else {
        messages.push_back({event->StatusByte, event->DataByte1, event->DataByte2});
      }
    }
    return messages;
  }
  std::string ErrorOf(const std::function<void()>& action) { return test::ErrorOf<EMidiInputError>(action); }
};

TEST_F(TMidiInputTest, RaisesItsFixedTexts) {
  // The texts must match exactly, including the trailing space of the not-installed text; the name
  // search is case-sensitive.
  EXPECT_EQ(port.ProductName(), "Box In");  // device 0 after construction
  EXPECT_EQ(ErrorOf([&] { port.SetDeviceID(2); }), "Invalid device ID");
  EXPECT_EQ(ErrorOf([&] { port.SetProductName("box in"); }), "MIDI Input Device box in not installed ");
  port.SetProductName("Other In");
  EXPECT_EQ(port.DeviceID(), 1);
  port.OpenPort();
  ASSERT_TRUE(port.IsOpen());
  // Once the port is open, every setter that would change the device or the SysEx buffers raises
  // instead.
  EXPECT_EQ(ErrorOf([&] { port.SetDeviceID(0); }), "Change to DeviceID while device was open");
  EXPECT_EQ(ErrorOf([&] { port.SetProductName("Box In"); }), "Change to ProductName while device was open");
  EXPECT_EQ(ErrorOf([&] { port.SetSysexBufferSize(10); }), "Change to SysexBufferSize while device was open");
  EXPECT_EQ(ErrorOf([&] { port.SetSysexBufferCount(10); }), "Change to SysexBuffercount while device was open");
  // A backend failure on start raises the platform text for that result.
  backend->FailOperation(Op::StartInput, result::NotReady);
  EXPECT_EQ(ErrorOf([&] { port.StartPort(); }), "Das MIDI-Gerät ist beschäftigt.");
}

// With no input devices the port has an empty name, and OpenPort leaves it closed rather than
// raising.
TEST(TMidiInputWithoutDevices, ConstructsClosedInsteadOfFailing) {
  auto backend = std::make_shared<VirtualMidiBackend>(std::vector<std::string>{}, "Default", std::vector<std::string>{});
  TMidiInput port(backend);
  EXPECT_EQ(port.DeviceCount(), 0);
  EXPECT_EQ(port.ProductName(), "");
  port.OpenPort();
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(TMidiInputTest, SysexOnlyDropsShortMessagesAndTakesEffectWhileOpen) {
  OpenAndStart();
  // The first note is queued before SysexOnly is set, so it survives. The second note arrives
  // after and is dropped, while the SysEx still passes.
  backend->Inject(0, kNote);
  port.SetSysexOnly(true);
  backend->Inject(0, kNote);
  backend->Inject(0, kSysex);
  Settle();
  EXPECT_EQ(Drain(), (std::vector<Bytes>{kNote, kSysex}));
}

TEST_F(TMidiInputTest, ClockAndActiveSensingAreNeverQueued) {
  int notified = 0;
  port.OnMidiInput = [&] { ++notified; };
  OpenAndStart();
  backend->Inject(0, Bytes{0xF8});
  backend->Inject(0, Bytes{0xFE});
  // Inside a SysEx message they would corrupt the dump: they are left out there too.
  backend->Inject(0, Bytes{0xF0, 0x3F, 0xF8, 0x00, 0xFE, 0x25, 0xF7});
  Settle();
  // Only the SysEx raises a notification; the two realtime bytes raise none.
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(Drain(), (std::vector<Bytes>{{0xF0, 0x3F, 0x00, 0x25, 0xF7}}));
}

TEST_F(TMidiInputTest, FullRingDropsTheMessageRaisesOverflowAndKeepsTheBuffer) {
  // A queue of capacity 1 with two SysEx buffers: the first message fills the queue, and the
  // second finds it full, is dropped and raises OnOverflow once.
  port.SetCapacity(1);
  port.SetSysexBufferCount(2);
  int overflows = 0, inputs = 0;
  port.OnOverflow = [&] { ++overflows; };
  port.OnMidiInput = [&] { ++inputs; };  // does not drain: the first message stays queued
  OpenAndStart();
  backend->Inject(0, kSysex);
  backend->Inject(0, Bytes{0xF0, 0x01, 0xF7});
  Settle();
  EXPECT_EQ(overflows, 1);
  EXPECT_EQ(inputs, 1);
  EXPECT_EQ(Drain(), (std::vector<Bytes>{kSysex}));
  // After Drain hands back the queued message's buffer, both buffers are lent again, because the
  // dropped one was returned at once.
  EXPECT_EQ(backend->LentBufferCount(0), 2u) << "the dropped message's buffer must be lent again";
}

TEST_F(TMidiInputTest, ClosedPortHandsOutNothingEvenIfItemsWereQueued) {
  OpenAndStart();
  backend->Inject(0, kSysex);
  // Inject delivers synchronously here, so the item is countable without Settle.
  EXPECT_EQ(port.EventCount(), 1);
  port.ClosePort();
  // Closing empties the visible queue even though an item was waiting.
  EXPECT_EQ(port.EventCount(), 0);
  EXPECT_EQ(port.NextEvent(), nullptr);
  port.ClosePort();  // a second close does nothing
  EXPECT_EQ(backend->Calls(Op::CloseInput), 1);
}

TEST_F(TMidiInputTest, EmptyBufferGivesAnEmptyEvent) {
  OpenAndStart();
  // A buffer handed back with no bytes becomes a SysEx event of size 0 with no data pointer.
  backend->ReturnEmptyBuffer(0);
  auto event = port.NextEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->StatusByte, 0xF0);
  EXPECT_EQ(event->SysexSize, 0);
  EXPECT_EQ(event->SysexData, nullptr);
}

TEST_F(TMidiInputTest, AFailedBufferHandBackKeepsTheEventWholeForTheRetry) {
  OpenAndStart();
  backend->Inject(0, kSysex);
  ASSERT_EQ(port.EventCount(), 1);
  // Handing the read buffer back fails with NoMemory: NextEvent raises and Error records the
  // result, but the queue item is kept.
  backend->FailOperation(Op::AddBuffer, result::NoMemory);
  EXPECT_NE(ErrorOf([&] { port.NextEvent(); }), "(nothing raised)");
  EXPECT_EQ(port.Error(), result::NoMemory);
  EXPECT_EQ(port.EventCount(), 1) << "the item stays";
  backend->FailOperation(Op::AddBuffer, result::Ok);
  // Once the backend succeeds again, the same message comes out whole and Error returns to Ok.
  EXPECT_EQ(Drain(), std::vector<Bytes>{kSysex}) << "the retry delivers the message, not an empty event";
  EXPECT_EQ(port.Error(), result::Ok);
}

TEST_F(TMidiInputTest, NoBuffersMeansNoSysex) {
  // A count of 0 and a size of 0 each leave no buffers, so no SysEx is queued. The unary plus
  // turns each lambda into a function pointer so that the braced list has a single type.
  for (auto configure : {+[](TMidiInput& p) { p.SetSysexBufferCount(0); }, +[](TMidiInput& p) { p.SetSysexBufferSize(0); }}) {
    TMidiInput other(backend);
    configure(other);
    other.OpenPort();
    ASSERT_TRUE(other.IsOpen());
    other.StartPort();
    backend->Inject(0, kSysex);
    EXPECT_EQ(other.EventCount(), 0);
  }
}

TEST_F(TMidiInputTest, LongSysexIsSplitOverBuffersAsFarAsTheyReach) {
  // Two buffers of four bytes each: the ten-byte message fills F0 1 2 3 and 4 5 6 7, the bytes 8
  // F7 have nowhere to go, and each buffer becomes its own event.
  port.SetSysexBufferSize(4);
  port.SetSysexBufferCount(2);
  OpenAndStart();
  const Bytes message = {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 0xF7};
  backend->Inject(0, message);
  EXPECT_EQ(Drain(), (std::vector<Bytes>{{0xF0, 1, 2, 3}, {4, 5, 6, 7}})) << "two buffers: the tail is lost";
  port.ClosePort();
  // The count can only change on a closed port; with three buffers the tail 8 F7 fits in the
  // third.
  port.SetSysexBufferCount(3);
  OpenAndStart();
  backend->Inject(0, message);
  EXPECT_EQ(Drain(), (std::vector<Bytes>{{0xF0, 1, 2, 3}, {4, 5, 6, 7}, {8, 0xF7}}));
}

TEST_F(TMidiInputTest, NothingArrivesBeforeStartAndFailedOpensLeaveNothingBehind) {
  port.OpenPort();
  // The port is opened but not started, so the injected SysEx is not queued.
  backend->Inject(0, kSysex);
  EXPECT_EQ(port.EventCount(), 0);
  port.ClosePort();

  // A failed OpenInput leaves the port closed with Error holding that result.
  backend->FailOperation(Op::OpenInput, result::Allocated);
  port.OpenPort();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Error(), result::Allocated);
  port.StartPort();  // does nothing on a closed port
  backend->FailOperation(Op::OpenInput, result::Ok);

  const long live = TMyMidiHdr::LiveCount();
  // Lending buffers fails during open: the port must stay closed, no buffer may remain lent, and
  // every header created must be freed.
  backend->FailOperation(Op::AddBuffer, result::NoMemory);
  EXPECT_NO_THROW(port.OpenPort());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(backend->LentBufferCount(0), 0u);
  EXPECT_EQ(TMyMidiHdr::LiveCount(), live);
  // The failed OpenInput call counts without a matching close, which gives the one extra; the last
  // open must have been closed again.
  EXPECT_EQ(backend->Calls(Op::OpenInput), backend->Calls(Op::CloseInput) + 1) << "backend port left open";
}

TEST_F(TMidiInputTest, NotificationsFromTheMidiThreadArriveOnTheGuiThreadInOrder) {
  // SysexOnly keeps short messages out, and capacity 64 leaves room for bursts.
  port.SetSysexOnly(true);
  const auto gui = std::this_thread::get_id();
  std::vector<Bytes> received;
  bool onGuiThread = true;
  port.OnMidiInput = [&] {
    onGuiThread = onGuiThread && std::this_thread::get_id() == gui;
    for (auto& m : Drain()) received.push_back(m);
  };
  port.SetCapacity(64);
  OpenAndStart();
  // A separate thread injects 50 numbered SysEx messages with short pauses, so notifications start
  // off the test thread and must be carried onto it.
  std::thread midi([&] {
    for (std::uint8_t i = 0; i < 50; ++i) {
      backend->Inject(0, Bytes{0xF0, i, 0xF7});
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  // Runs the event loop until the handler has drained all 50; the helper returns false if that
  // never happens.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return received.size() == 50; }));
  midi.join();
  EXPECT_TRUE(onGuiThread);
  // Order is checked through the counter byte i inside each message.
  for (std::uint8_t i = 0; i < 50; ++i) EXPECT_EQ(received[i], (Bytes{0xF0, i, 0xF7}));
}

TEST_F(TMidiInputTest, AStatusByteCutsASysexMessageShort) {
  OpenAndStart();
  // The 0x90 status inside the SysEx ends it after F0 3F 00, and the note bytes that follow are
  // not delivered either.
  backend->Inject(0, Bytes{0xF0, 0x3F, 0x00, 0x90, 0x3C, 0xF7});
  backend->Inject(0, Bytes{0xF0, 0x01, 0xF7, 0x02, 0x03});  // nothing after F7 belongs to it
  EXPECT_EQ(Drain(), (std::vector<Bytes>{{0xF0, 0x3F, 0x00}, {0xF0, 0x01, 0xF7}}));
}

// A message one byte over kMaxSysexMessage is refused whole: DeliverSysex returns 0, the sink sees
// nothing and the lent buffer stays unused.
TEST(DeliverSysex, RefusesMessagesBeyondTheLimit) {
  struct CountingSink : InputSink {
    int longs = 0;
    void ShortData(std::uint32_t, std::uint32_t) override {}
    void LongData(TMyMidiHdr*, std::uint32_t) override { ++longs; }
  } sink;
  LentBuffers lent;
  TMyMidiHdr buffer(1000);
  lent.Lend(&buffer);
  Bytes huge(kMaxSysexMessage + 1, 0x01);
  huge.front() = 0xF0;
  huge.back() = 0xF7;
  EXPECT_EQ(DeliverSysex(huge.data(), huge.size(), 0, lent, sink), 0u);
  EXPECT_EQ(sink.longs, 0);
  EXPECT_EQ(lent.Take(), &buffer) << "the buffer stays lent";
}

TEST(LentBuffers, EveryBufferLentOnOneThreadIsTakenOnceInOrderOnAnother) {
  // Lend runs on the test thread and DeliverSysex takes on the midi thread. Lend may refuse, so
  // the lender retries, and the taker polls until it has seen all 5000 buffers.
  struct OrderSink : InputSink {
    std::vector<TMyMidiHdr*> seen;  // written by the taking thread only
    void ShortData(std::uint32_t, std::uint32_t) override {}
    void LongData(TMyMidiHdr* header, std::uint32_t) override { seen.push_back(header); }
  } sink;
  sink.seen.reserve(5000);
  LentBuffers lent;
  std::vector<std::unique_ptr<TMyMidiHdr>> buffers;
  for (int i = 0; i < 5000; ++i) buffers.push_back(std::make_unique<TMyMidiHdr>(8));
  std::atomic<bool> lentAll{false};
  std::thread midi([&] {
    const std::uint8_t message[] = {0xF0, 0x01, 0xF7};
    while (sink.seen.size() < buffers.size()) {
      // The taker yields only once lending is over and a call delivered nothing; otherwise it
      // keeps polling.
      if (DeliverSysex(message, sizeof message, 0, lent, sink) == 0 && lentAll.load()) std::this_thread::yield();
    }
  });
  for (auto& buffer : buffers) {
    while (!lent.Lend(buffer.get())) std::this_thread::yield();
  }
  lentAll.store(true);
  midi.join();
  ASSERT_EQ(sink.seen.size(), buffers.size());
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    // Every buffer appears exactly once, in lending order, with the three message bytes recorded.
    ASSERT_EQ(sink.seen[i], buffers[i].get()) << i;
    ASSERT_EQ(sink.seen[i]->bytesRecorded, 3u);
  }
  EXPECT_EQ(lent.Take(), nullptr);
}

}  // namespace
}  // namespace dazur::midi
