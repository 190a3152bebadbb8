// One error box at a time: errors raised while a box is open are counted, not nested.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <stdexcept>

#include "app/ErrorGuard.h"
#include "midi/TMyMidiHdr.h"
#include "support/EventLoop.h"
#include "support/MainWindowFixture.h"

namespace dazur {
namespace {

void Fail(const std::string& text) {
  RunGuarded([&] { throw std::runtime_error(text); });
}

class ErrorGuardTest : public testing::Test {
 protected:
  void TearDown() override { SetErrorShower([](const QString&) {}); }
};

TEST_F(ErrorGuardTest, ErrorsWhileABoxIsOpenAreSummedUpOnceItCloses) {
  QStringList shown;
  int depth = 0, deepest = 0;
  int extraPerBox[] = {37, 2, 0};  // errors arriving while the first, second, third box is open
  SetErrorShower([&](const QString& text) {
    deepest = std::max(deepest, ++depth);
    const int extra = extraPerBox[std::min<qsizetype>(shown.size(), 2)];
    shown << text;
    for (int i = 0; i < extra; ++i) Fail("Fehler " + std::to_string(i));
    --depth;
  });
  Fail("Datei WaveKick kann nicht geöffnet werden");
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(shown, (QStringList{"Datei WaveKick kann nicht geöffnet werden.", "Fehler 36. (und 36 weitere Fehler)",
                                "Fehler 1. (und 1 weitere Fehler)"}));
  // One error while a box is open reads as itself.
  shown.clear();
  extraPerBox[0] = 1;
  extraPerBox[1] = 0;
  Fail("A");
  EXPECT_EQ(shown, (QStringList{"A.", "Fehler 0."}));
}

TEST_F(ErrorGuardTest, ErrorTextsAreCutToAReadableLength) {
  QString text;
  SetErrorShower([&](const QString& t) { text = t; });
  Fail("MIDI Input Device " + std::string(10'000'000, 'x') + " not installed ");
  EXPECT_EQ(text.size(), kMaxErrorTextLength);
  EXPECT_TRUE(text.startsWith("MIDI Input Device xxx"));
  EXPECT_EQ(text.back(), QChar(0x2026));
  // A character outside the basic plane is never cut in half.
  Fail(std::string(kMaxErrorTextLength - 2, 'a') + "\U0001F600\U0001F600");
  EXPECT_TRUE(text.isValidUtf16());
  EXPECT_EQ(text.size(), kMaxErrorTextLength - 1);
  EXPECT_EQ(ErrorBoxQText("kurz"), "kurz.");
}

// The flood from the field: started without the list files, every identity reply meets the
// missing Kick list. While the box is open its event loop keeps handling incoming messages.
class ErrorFloodTest : public test::MainWindowFixture {};

TEST_F(ErrorFloodTest, SixteenThousandRepliesWithoutTheListFileOpenOneBoxAndAreEachTaken) {
  TfrmMain& w = OpenConnected();
  for (const char* name : {"WaveKick", "WaveKickExt"}) std::filesystem::remove(name);
  const test::Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};
  constexpr int kReplies = 16000;
  int sent = 0, boxes = 0, depth = 0, deepest = 0;
  // Each reply is queued by the port and handled at once, as the event loop of an open box would.
  auto flood = [&](int replies) {
    for (int i = 0; i < replies && sent < kReplies; ++i) {
      ++sent;
      backend->Inject(0, reply);
      w.MidiInput().OnMidiInput();
    }
  };
  // A box stays open while a burst of replies arrives and is handled by the box's event loop.
  SetErrorShower([&](const QString& text) {
    deepest = std::max(deepest, ++depth);
    ++boxes;
    errors << text;
    flood(500);
    --depth;
  });
  test::ProcessPendingEvents();
  const long live = midi::TMyMidiHdr::LiveCount();
  flood(kReplies);
  EXPECT_EQ(sent, kReplies);
  EXPECT_EQ(deepest, 1) << "a box inside a box";
  EXPECT_EQ(errors, QStringList{"Datei WaveKickExt kann nicht geöffnet werden."}) << "the missing file is said once";
  EXPECT_EQ(w.StatusBar()->PanelText(2), "RomVers: 1.25") << "every reply is taken all the same";
  EXPECT_EQ(state.CapabilityFlags, "11");
  EXPECT_EQ(midi::TMyMidiHdr::LiveCount(), live) << "no buffers pile up";
}

}  // namespace
}  // namespace dazur
