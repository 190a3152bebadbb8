// The monitor's log and table: only counting while closed, the newest 10,000 kept, a pause that
// stops the table and not the counting, and a .syx file of one direction that reads back whole.
#include "monitor/MonitorModel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "app/FileAccess.h"
#include "support/EventLoop.h"

namespace dazur::monitor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A ten-byte edit whose ninth byte is the value; Edit(100) reads "Snare Level = 100".
Bytes Edit(std::uint8_t value) { return {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x02, 0x03, value, 0xF7}; }

// A .syx file's messages, split at each F7.
std::vector<Bytes> SplitSyx(const Bytes& file) {
  // Cuts the file after every F7; any bytes after the last F7 stay in current and fail the check.
  std::vector<Bytes> messages;
  Bytes current;
  for (std::uint8_t b : file) {
    current.push_back(b);
    // std::exchange pushes the finished message and leaves current empty for the next one.
    if (b == 0xF7) messages.push_back(std::exchange(current, {}));
  }
  EXPECT_TRUE(current.empty()) << "the file ends with a whole message";
  return messages;
}

class MonitorModelTest : public testing::Test {
 protected:
  // The model reads from the log, so the log is declared first and is built before the model.
  MonitorLog log;
  MonitorModel model{log};
  QString Cell(int row, int column) const { return model.data(model.index(row, column), Qt::DisplayRole).toString(); }
};

TEST_F(MonitorModelTest, WhileClosedOnlyCountsAndKeepsNothing) {
  const Bytes edit = Edit(1);
  // Without SetRecording(true) the log counts sent, failed, received and unexpected messages but
  // keeps none waiting, so Update finds no rows.
  log.Sent(edit, nullptr);
  log.Sent(edit, "Das MIDI-Gerät ist nicht mehr verbunden.");
  log.Received(edit, false);
  EXPECT_EQ(log.Totals().sent, 2u);
  EXPECT_EQ(log.Totals().failed, 1u);
  EXPECT_EQ(log.Totals().received, 1u);
  EXPECT_EQ(log.Totals().unexpected, 1u);
  EXPECT_EQ(log.Waiting(), 0u);
  model.Update();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(MonitorModelTest, RowsSayTimeDirectionLengthBytesAndMeaningOnlyAfterTheNextUpdate) {
  log.SetRecording(true);
  log.Sent(Edit(100), nullptr);
  log.Sent(Edit(5), "Das MIDI-Gerät ist nicht mehr verbunden.");
  const Bytes dump = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
  log.Received(dump, false);
  // Rows appear only once the model takes the batch, which here happens through the event loop.
  EXPECT_EQ(model.rowCount(), 0) << "the table takes the log's batch on its own beat";
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return model.rowCount() == 3; }));
  EXPECT_EQ(Cell(0, MonitorModel::DirectionColumn), "→");
  EXPECT_EQ(Cell(0, MonitorModel::LengthColumn), "10");
  EXPECT_EQ(Cell(0, MonitorModel::BytesColumn), "F0 3F 00 25 44 01 02 03 64 F7");
  EXPECT_EQ(Cell(0, MonitorModel::MeaningColumn), "Snare Level = 100");
  // A failed send keeps its meaning and adds the failure text after a dash.
  EXPECT_EQ(Cell(1, MonitorModel::MeaningColumn),
            "Snare Level = 5 – nicht gesendet: Das MIDI-Gerät ist nicht mehr verbunden.");
  EXPECT_EQ(Cell(2, MonitorModel::DirectionColumn), "←");
  // The 24-byte dump shows 16 bytes and the mark in its cell, while the tooltip shows every byte,
  // 16 per line.
  EXPECT_EQ(Cell(2, MonitorModel::BytesColumn), "F0 3F 00 25 44 01 01 00 00 00 00 00 00 00 00 00 …");
  EXPECT_EQ(model.data(model.index(2, MonitorModel::BytesColumn), Qt::ToolTipRole).toString(),
            "F0 3F 00 25 44 01 01 00 00 00 00 00 00 00 00 00\n00 00 00 00 00 00 00 F7");
  EXPECT_EQ(Cell(2, MonitorModel::MeaningColumn), "Daten an Abschnitt 01, Teil 01, ab Parameter 00 (24 Bytes) – unerwartet, verworfen");
  EXPECT_LE(Cell(0, MonitorModel::TimeColumn).toInt(), Cell(2, MonitorModel::TimeColumn).toInt());
}

// A message is logged as it is handed on, its fate once handled: what the handling sent (a
// window showing a dump turns a switch) follows it, and the fate still reaches its row.
TEST_F(MonitorModelTest, WhatAReceivedMessageCausedComesAfterItAndItsFateStillReachesIt) {
  // Received with no flag is logged at once. ReceivedFate then reaches that row even though a Sent
  // was logged in between, so the row order stays dump, then edit.
  log.SetRecording(true);
  const Bytes dump = {0xF0, 0x3F, 0x00, 0x25, 0x44, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
  // The fate true leaves the meaning plain; false adds the unexpected suffix and counts one
  // unexpected message.
  for (const bool taken : {true, false}) {
    log.Received(dump);
    log.Sent(Edit(9), nullptr);
    log.ReceivedFate(taken);
  }
  model.Update();
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(Cell(0, MonitorModel::MeaningColumn), "System-Dump (18 Bytes)");
  EXPECT_EQ(Cell(1, MonitorModel::MeaningColumn), "Snare Level = 9");
  EXPECT_EQ(Cell(2, MonitorModel::MeaningColumn), "System-Dump (18 Bytes) – unerwartet, verworfen");
  EXPECT_EQ(Cell(3, MonitorModel::MeaningColumn), "Snare Level = 9");
  EXPECT_EQ(log.Totals().unexpected, 1u);
}

TEST_F(MonitorModelTest, KeepsTheNewestTenThousandAndCountsThoseThatGaveWay) {
  log.SetRecording(true);
  // More than fit in one batch, and more again after the table is full.
  for (int i = 0; i < 12'000; ++i) log.Sent(Edit(static_cast<std::uint8_t>(i % 128)), nullptr);
  // Of 12,000 messages the oldest 2,000 give way, so row 0 is message 2,000, whose value is 2000 %
  // 128.
  model.Update();
  EXPECT_EQ(model.rowCount(), 10'000);
  EXPECT_EQ(model.GaveWay(), 2'000u);
  EXPECT_EQ(model.At(0).bytes, Edit(static_cast<std::uint8_t>(2'000 % 128)));
  // 2,500 more push out 2,500 older rows, making 4,500 that gave way. The last row is the last one
  // sent, and the log's total still counts all 14,500.
  for (int i = 0; i < 2'500; ++i) log.Sent(Edit(static_cast<std::uint8_t>(i % 128)), nullptr);
  model.Update();
  EXPECT_EQ(model.rowCount(), 10'000);
  EXPECT_EQ(model.GaveWay(), 4'500u);
  EXPECT_EQ(model.At(9'999).bytes, Edit(static_cast<std::uint8_t>(2'499 % 128)));
  EXPECT_EQ(log.Totals().sent, 14'500u);
  // Clear empties the table and resets the gave-way count.
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.GaveWay(), 0u);
}

TEST_F(MonitorModelTest, MemoryStaysBoundedWhateverSizeComesIn) {
  log.SetRecording(true);
  const Bytes big(60'000, 0x01);  // a long foreign message, over and over
  for (int i = 0; i < 400; ++i) log.Received(big, false);
  // Neither the waiting batch nor the table may hold more than kByteBudget bytes of these
  // 60,000-byte messages. Still at least one row is kept, and each message is either a row or
  // counted as gave way.
  EXPECT_LE(log.Waiting() * big.size(), MessageStore::kByteBudget);
  model.Update();
  EXPECT_LE(static_cast<std::size_t>(model.rowCount()) * big.size(), MessageStore::kByteBudget);
  EXPECT_GT(model.rowCount(), 0);
  EXPECT_EQ(model.GaveWay() + static_cast<std::uint64_t>(model.rowCount()), 400u);
}

TEST_F(MonitorModelTest, PausedTheTableStandsStillWhileMessagesAreStillCounted) {
  log.SetRecording(true);
  log.Sent(Edit(1), nullptr);
  model.Update();
  ASSERT_EQ(model.rowCount(), 1);
  // While paused, Update takes nothing, yet the log still counts the five sends and holds them as
  // waiting.
  model.SetPaused(true);
  for (int i = 0; i < 5; ++i) log.Sent(Edit(2), nullptr);
  // Runs the event loop for 100 ms with a condition that never holds, giving any timed update its
  // chance.
  test::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));
  model.Update();
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(log.Totals().sent, 6u);
  EXPECT_EQ(log.Waiting(), 5u);
  model.SetPaused(false);
  // Unpausing takes the waiting batch at once, without another Update.
  EXPECT_EQ(model.rowCount(), 6) << "going on shows what came meanwhile";
}

TEST_F(MonitorModelTest, ASyxFileOfOneDirectionReadsBackAsTheShownWholeMessages) {
  log.SetRecording(true);
  const Bytes request = {0xF0, 0x3F, 0x00, 0x25, 0x52, 0x01, 0x01, 0x00, 0x00, 0x00, 0x27, 0xF7};
  const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x3F, 0x25, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x05, 0xF7};
  log.Sent(Edit(1), nullptr);
  // Each file holds only whole SysEx messages of its direction: the note, the failed send and the
  // reply cut short before F7 are left out.
  log.Received(reply, true);
  log.Sent(Bytes{0x91, 72, 127}, nullptr);  // no SysEx: no place in a .syx file
  log.Sent(Edit(2), "Das MIDI-Gerät ist nicht mehr verbunden.");  // never went out
  log.Sent(request, nullptr);
  log.Received(Bytes{0xF0, 0x3F, 0x00}, false);  // cut short
  model.Update();

  QTemporaryDir folder;
  // Files are written and read back with the program's own file helpers, reading at most 1 << 20
  // bytes.
  const std::filesystem::path sent = std::filesystem::path(folder.path().toStdString()) / "sent.syx";
  const std::filesystem::path received = std::filesystem::path(folder.path().toStdString()) / "received.syx";
  ReplaceFile(sent, model.SyxBytes(Direction::Sent));
  ReplaceFile(received, model.SyxBytes(Direction::Received));
  EXPECT_EQ(SplitSyx(ReadFileHead(sent, 1 << 20)), (std::vector<Bytes>{Edit(1), request}));
  EXPECT_EQ(SplitSyx(ReadFileHead(received, 1 << 20)), std::vector<Bytes>{reply});
}

TEST_F(MonitorModelTest, SelectedRowsCopyAsTextWithEveryByte) {
  log.SetRecording(true);
  const Bytes dump(48, 0x00);
  log.Sent(Edit(100), nullptr);
  log.Received(dump, false);
  model.Update();
  // RowsText gives one tab-separated line per selected row, and SkipEmptyParts drops a trailing
  // empty piece.
  const QStringList lines = model.RowsText({0, 1}).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith("\t→\t10\tF0 3F 00 25 44 01 02 03 64 F7\tSnare Level = 100")) << lines[0].toStdString();
  // The fourth field holds all 48 bytes, unlike the shortened Bytes cell.
  EXPECT_EQ(lines[1].split('\t').at(3).split(' ').size(), 48) << "all bytes, none shortened";
}

}  // namespace
}  // namespace dazur::monitor
