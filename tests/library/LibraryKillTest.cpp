// A program killed with SIGKILL in the middle of importing 10,000 files: every batch it said was
// committed is there, batches are whole or absent, and the database opens and checks out. The
// importer is dazur-library, a real process, killed at a different moment each round.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <random>

#include "library/Library.h"
#include "library/LibraryFiles.h"
#include "library/LibraryTestData.h"
#include "library/Sqlite.h"

namespace dazur::library {
namespace {

constexpr int kFiles = 10000;

TEST(LibraryKill, AnImportKilledAtAnyMomentLosesNothingCommittedAndLeavesALibraryThatOpens) {
  QTemporaryDir dir;
  const std::filesystem::path root(dir.path().toStdString());
  const std::filesystem::path file = root / "library.sqlite";
  for (int i = 0; i < kFiles; ++i) {
    const SoundPartRecord record = test::SeededSound(1 + i % 5, i / 5);
    test::WriteBytes(root / "in" / std::to_string(i / 1000) / (std::to_string(i) + ".dzr"),
                     std::vector<std::uint8_t>(record.begin(), record.end()));
  }
  std::mt19937 random(21);
  std::int64_t entries = 0;
  // Killed after the first, third, sixth ... commit that was said, and a moment more.
  for (const int afterCommits : {1, 3, 6, 10, 15}) {
    QProcess importer;
    importer.start(DAZUR_LIBRARY_TOOL, {"--library", QString::fromStdString(file.string()), "import",
                                        QString::fromStdString((root / "in").string())});
    ASSERT_TRUE(importer.waitForStarted());
    std::size_t said = 0;
    int commits = 0;
    QByteArray pending;
    const auto start = std::chrono::steady_clock::now();
    while (commits < afterCommits && importer.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      importer.waitForReadyRead(50);
      pending += importer.readAllStandardOutput();
      for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
        const QByteArray line = pending.left(end);
        if (line.startsWith("committed ")) {
          said = line.mid(10).toULong();
          ++commits;
        }
      }
    }
    QThread::usleep(std::uniform_int_distribution<unsigned>(0, 40000)(random));
    const bool killed = importer.state() == QProcess::Running;
    importer.kill();  // SIGKILL
    importer.waitForFinished();
    SCOPED_TRACE("killed after " + std::to_string(said) + " files said committed" + (killed ? "" : " (it had ended)"));

    Library after(file);
    ASSERT_NO_THROW(after.Open());
    const std::int64_t count = after.Count();
    // Each file a sound of its own: a round adds the files past those of the round before.
    EXPECT_GE(count, static_cast<std::int64_t>(said));
    EXPECT_GE(count, entries) << "nothing committed is lost";
    EXPECT_TRUE(count == kFiles || count % static_cast<std::int64_t>(LibraryImport::kBatchFiles) == 0)
        << count << ": a batch is whole or absent";
    Database check(file, Database::Mode::OpenExisting);
    EXPECT_EQ(check.QueryText("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(check.QueryInt("SELECT count(*) FROM sounds"), count);
    // The search index is in step with the entries: each is found under its part.
    EXPECT_EQ(after.Select({.filter = Filter::Kick}).count + after.Select({.filter = Filter::Snare}).count +
                  after.Select({.filter = Filter::Hihat}).count + after.Select({.filter = Filter::Perc}).count +
                  after.Select({.filter = Filter::Bass}).count,
              count);
    entries = count;
    // What each kill left, for whoever reads the test's output.
    std::printf("killed %s after %zu files said committed: %lld entries, integrity ok\n",
                killed ? "running" : "after its end", said, static_cast<long long>(count));
  }
  // A last run, not killed, completes the import.
  QProcess importer;
  importer.start(DAZUR_LIBRARY_TOOL, {"--library", QString::fromStdString(file.string()), "import",
                                      QString::fromStdString((root / "in").string())});
  ASSERT_TRUE(importer.waitForFinished(60000));
  EXPECT_EQ(importer.exitCode(), 0) << importer.readAllStandardError().toStdString();
  Library done(file);
  EXPECT_EQ(done.Count(), kFiles);
}

}  // namespace
}  // namespace dazur::library
