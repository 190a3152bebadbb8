// The table model over a library: nothing read before it is activated, rows read a page at a
// time with a bounded cache, the query's changes, and edits in place. Qt's model tester watches
// every change for broken model rules.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include "library/LibraryKeeper.h"
#include "library/LibraryModel.h"
#include "library/LibraryTestData.h"

namespace dazur::library {
namespace {

// The members are built in order: the folder, the file path, the library on it, the model on the
// library, and Qt's tester, which stops the test at the first broken model rule.
class LibraryModelTest : public testing::Test {
 protected:
  // Names run from Sound 10000 upward, so name order matches i. Parts cycle 1 to 5, so each tenth
  // sound, tagged "zehn", has part 1.
  void Fill(int count) {
    std::vector<Addition> additions;
    for (int i = 0; i < count; ++i) {
      const int part = 1 + i % 5;
      additions.push_back(test::Named(SoundItem(part, test::SeededSound(part, i)), "Sound " + std::to_string(10000 + i),
                                      i % 10 == 0 ? "zehn" : ""));
    }
    library.AddAll(additions);
  }
  QString Cell(int row, Column column) const {
    return model.data(model.index(row, static_cast<int>(column)), Qt::DisplayRole).toString();
  }

  QTemporaryDir dir;
  std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "library.sqlite";
  Library library{file};
  LibraryModel model{library};
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(LibraryModelTest, NothingIsOpenedBeforeItIsActivated) {
  model.SetText("kick");
  model.sort(1, Qt::DescendingOrder);
  EXPECT_EQ(model.rowCount(), 0);
  // Setting text and sort does not create the library file. Activate is what creates it.
  EXPECT_FALSE(std::filesystem::exists(file));
  model.Activate();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(model.CurrentQuery().text, "kick") << "the query set before is the one run";
}

TEST_F(LibraryModelTest, RowsAreReadAPageAtATimeAndFewPagesAreKept) {
  Fill(1000);
  model.Activate();
  ASSERT_EQ(model.rowCount(), 1000);
  // A count, and at most the first page, which the model tester looks at.
  const std::size_t base = model.PagesRead();
  // The model tester may have read the first page.
  EXPECT_LE(base, 1u);
  EXPECT_EQ(Cell(999, Column::Name), "Sound 10999");
  EXPECT_EQ(Cell(130, Column::Part), "Kick");
  // Rows 999 and 130 each load a page of their own.
  EXPECT_EQ(model.PagesRead(), base + 2);
  for (int row = 0; row < 1000; ++row) ASSERT_EQ(Cell(row, Column::Name), QString("Sound %1").arg(10000 + row));
  const std::size_t afterAll = model.PagesRead();
  // Rounds up: the number of pages that cover 1000 rows at kPageRows each.
  EXPECT_LE(afterAll, base + 2 + (1000 + LibraryModel::kPageRows - 1) / LibraryModel::kPageRows)
      << "a page at most once while the rows are read in order";
  Cell(998, Column::Name);
  EXPECT_EQ(model.PagesRead(), afterAll) << "the page just read is kept";
  Cell(0, Column::Name);
  // The cache is bounded, so reading in order has evicted the first page.
  EXPECT_EQ(model.PagesRead(), afterAll + 1) << "the first page was let go";
}

TEST_F(LibraryModelTest, TheQueryFiltersAndSorts) {
  Fill(100);
  model.Activate();
  model.SetText("zehn");
  EXPECT_EQ(model.rowCount(), 10);
  model.SetFilter(Filter::Kick);
  // The "zehn" sounds are those with i % 10 == 0, all of part 1.
  EXPECT_EQ(model.rowCount(), 10) << "every tenth sound is a Kick";
  model.SetFilter(Filter::Snare);
  EXPECT_EQ(model.rowCount(), 0);
  model.SetFilter(Filter::All);
  model.SetText("");
  model.sort(static_cast<int>(Column::Name), Qt::DescendingOrder);
  // Descending name order puts the last name, Sound 10099, first.
  EXPECT_EQ(Cell(0, Column::Name), "Sound 10099");
  model.SetFavouritesOnly(true);
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(LibraryModelTest, EditsStayInPlaceUntilTheNextSearch) {
  Fill(5);
  model.Activate();
  const QModelIndex first = model.index(0, static_cast<int>(Column::Name));
  ASSERT_EQ(first.data().toString(), "Sound 10000");
  // The edited row stays at row 0 until the next search.
  EXPECT_TRUE(model.setData(first, "Zzz Umbenannt", Qt::EditRole));
  EXPECT_EQ(first.data().toString(), "Zzz Umbenannt") << "shown where it was";
  // A name of only spaces is refused.
  EXPECT_FALSE(model.setData(first, "   ", Qt::EditRole)) << "an emptied name is no new name";
  EXPECT_TRUE(model.setData(model.index(0, static_cast<int>(Column::Tags)), "neu, Neu", Qt::EditRole));
  // Tags that differ only in case are kept once.
  EXPECT_EQ(Cell(0, Column::Tags), "neu");
  EXPECT_TRUE(model.setData(first, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  model.Refresh();
  // Refresh sorts "Zzz" after every "Sound" name, to row 4.
  EXPECT_EQ(Cell(4, Column::Name), "Zzz Umbenannt") << "a new search sorts it";
  model.SetFavouritesOnly(true);
  EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(LibraryModelTest, ABackupThatLacksSomethingIsTaggedAndItsRowSaysWhatItLacks) {
  // Only perc set 3 is present, and removing system[5] below leaves the system part incomplete.
  backup::DeviceBackup partial = test::SeededBackup(4);  // perc set 3 only
  backup::DeviceBackup complete = partial;
  for (std::size_t set = 0; set < backup::kPercSets; ++set) complete.SetPercSet(set, test::SeededSet(static_cast<int>(set)));
  partial.system[5].reset();
  library.Add(FromFile(BackupItem(partial), "/backups/Teil.syx"));
  library.Add(FromFile(BackupItem(complete), "/backups/Ganz.syx"));
  model.Activate();
  ASSERT_EQ(model.rowCount(), 2);
  // Name order puts Ganz first.
  ASSERT_EQ(Cell(0, Column::Name), "Ganz");
  EXPECT_EQ(Cell(0, Column::Tags), "");
  EXPECT_EQ(Cell(1, Column::Tags), "unvollständig");
  // The lack lists System and every perc set from 0 to 19 except 3.
  std::string lacks = "Unvollständige Sicherung, es fehlt: System";
  for (int set = 0; set < 20; ++set) {
    if (set != 3) lacks += ", PercSet " + std::to_string(set);
  }
  for (const Column column : {Column::Name, Column::Part, Column::Tags}) {
    const int c = static_cast<int>(column);
    // A complete row's tooltip is its text. The incomplete row's tooltip adds a line with what it
    // lacks.
    EXPECT_EQ(model.index(0, c).data(Qt::ToolTipRole).toString(), model.index(0, c).data().toString());
    EXPECT_EQ(model.index(1, c).data(Qt::ToolTipRole).toString().toStdString(),
              model.index(1, c).data().toString().toStdString() + "\n" + lacks);
  }
  // The "unvollständig" tag makes the partial backup searchable.
  model.SetText("unvoll");
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(Cell(0, Column::Name), "Teil");
}

}  // namespace
}  // namespace dazur::library
