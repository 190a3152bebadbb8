// Garbage and unasked-for dumps pushed at the input as fast as it takes them.
#include <gtest/gtest.h>

#include <random>

#include "app/IncomingMessages.h"
#include "app/InputSettings.h"
#include "midi/TMidiInput.h"
#include "midi/TMyMidiHdr.h"
#include "midi/VirtualMidiBackend.h"
#include "support/EventLoop.h"
#include "support/RecordingViews.h"

namespace dazur {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IncomingFlood, NoiseAndDumpsOfTheWrongKindChangeNothing) {
  auto backend = std::make_shared<midi::VirtualMidiBackend>();
  TDeviceState state;
  test::RecordingViews views;
  IncomingMessages incoming(state, views);
  test::ProcessPendingEvents();  // buffers that earlier tests left to the event loop go first
  // Counted before the input exists, so the final check compares only the buffers this test
  // creates.
  const long live = midi::TMyMidiHdr::LiveCount();
  {
    midi::TMidiInput input(backend);
    ConfigureEditorInput(input);
    input.OnMidiInput = [&] { incoming.MidiInputMidiInput(input); };
    input.OpenPort();
    ASSERT_TRUE(input.IsOpen());
    input.StartPort();
    // A sound reply is awaited for the Snare, so a proper sound dump would be taken; the flood
    // checks that nothing else is.
    state.ExpectedReply = kReplySound;
    state.CurrentPart = kSnare;
    const TDeviceState before = state;

    // A fixed seed makes every run push the same noise.
    std::mt19937 random(2024);
    const Bytes wrongKinds[] = {
        Bytes(18, 0x01), Bytes(32, 0x02), Bytes(153, 0x03), Bytes(47, 0x04), Bytes(49, 0x05)};
    for (int i = 0; i < 20000; ++i) {
      Bytes message;
      // Even rounds send 0 to 299 random bytes, about half of the non-empty ones made to start
      // with F0; odd rounds send one of the listed lengths of repeated bytes, framed by F0 and F7.
      if (i % 2 == 0) {
        message.resize(random() % 300);
        for (auto& b : message) b = static_cast<std::uint8_t>(random());
        if (!message.empty() && random() % 2 == 0) message[0] = 0xF0;
      } else {
        message = wrongKinds[random() % std::size(wrongKinds)];
        message.front() = 0xF0;
        message.back() = 0xF7;
      }
      backend->Inject(0, message);
      // Handling queued events every 32 messages lets buffers go back to the port while the flood
      // goes on.
      if (i % 32 == 0) test::ProcessPendingEvents();
    }
    // Let the GUI thread catch up with everything still queued.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return input.EventCount() == 0 && backend->LentBufferCount(0) == InputSettings{}.sysexBufferCount; }));
    EXPECT_EQ(state.PartRecords, before.PartRecords);
    EXPECT_EQ(state.SoundWorkCopy, before.SoundWorkCopy);
    EXPECT_TRUE(views.calls.empty());

    // And the port still works for a real dump.
    Bytes dump(48, 0x00);
    const std::uint8_t header[] = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, kSnare};
    std::copy(std::begin(header), std::end(header), dump.begin());
    dump.back() = 0xF7;
    // The dump data begins at byte 8 and holds the record from its second byte on, so dump byte 8
    // + 3 is record byte 4.
    dump[8 + 0x03] = 0x55;
    backend->Inject(0, dump);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !views.calls.empty(); }));
    EXPECT_EQ(state.PartRecord(kSnare)[4], 0x55);
  }
  // The input was destroyed at the closing brace, so every buffer it lent must be freed by now.
  EXPECT_EQ(midi::TMyMidiHdr::LiveCount(), live) << "input buffers must not pile up";
}

}  // namespace
}  // namespace dazur
