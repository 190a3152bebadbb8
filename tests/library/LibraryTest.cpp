// The library's storage against a database of its own: adding, tidying and finding entries, the
// orders of the listing, the schema's versions, files that are not a library, and a write that
// fails halfway.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <random>

#include "library/Library.h"
#include "library/LibraryTestData.h"
#include "library/Sqlite.h"
#include "support/Unprivileged.h"

namespace dazur::library {
namespace {

using test::Named;
using test::Names;
using test::SeededSet;
using test::SeededSound;

// Fixture giving each test a fresh temporary folder and a Library on a file inside it; dir is
// declared before library, so it is constructed first and File() already has a folder to name when
// library's initializer runs, and library is destroyed before the folder is removed.
class LibraryTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return std::filesystem::path(dir.path().toStdString()) / "library.sqlite"; }
  // Opens a second connection of its own for each query, so it sees only what the library has put
  // in the file, and it needs the file to exist already.
  std::int64_t Scalar(const std::string& sql) { return Database(File(), Database::Mode::OpenExisting).QueryInt(sql); }
  // Every entry as "name | tags" lines in the default order, used to compare the whole library
  // before and after a change; it reads at most 100 rows from the start, more than any test here
  // adds.
  std::string Listing() {
    std::string text;
    const Selection all = library.Select({});
    for (const Entry& e : library.Rows(all, 0, 100)) text += e.name + " | " + e.tags + "\n";
    return text;
  }

  QTemporaryDir dir;
  Library library{File()};
};

// Each case starts from a library that holds one Kick sound, "Kick Hart" with the tag 808.
struct ChangeCase {
  const char* name;
  // Gets the id of the starting "Kick Hart" entry and returns nullopt for changes that are not
  // additions, so the loop then skips every AddResult check for that case.
  std::function<std::optional<AddResult>(Library&, std::int64_t hart)> change;
  std::optional<AddResult> expected;  // the addition's answer, for the cases that add
  const char* listing;                // every entry, "name | tags", in name order
  std::vector<std::pair<const char*, std::int64_t>> searches;  // words, entries found
};

// Each case rebuilds the library from an empty file, so no case sees another's changes; the
// listing, the searches and the content count are checked after every one.
TEST_F(LibraryTest, AddingKnownContentOnlyAddsItsNameOrTagsAndEveryChangeReachesTheSearch) {
  using O = AddResult::Outcome;
  // One fixed record reused by several cases, so that their additions meet content the library
  // already holds.
  const SoundPartRecord hart = SeededSound(kKick, 1);
  // Expected results are compared only on outcome, name, nameAdded and tagsAdded, so the id
  // written in them plays no part.
  const ChangeCase cases[] = {
      {"a new sound is added",
       [](Library& l, std::int64_t) { return l.Add(Named(SoundItem(kKick, SeededSound(kKick, 2)), "Kick Weich")); },
       AddResult{O::Added, 0, "Kick Weich"}, "Kick Hart | 808\nKick Weich | \n", {{"weich", 1}, {"kick", 2}}},
      {"the same sound from another file keeps its name; the new one becomes a tag",
       [&](Library& l, std::int64_t) { return l.Add(Named(SoundItem(kKick, hart), "BD 03")); },
       AddResult{O::Known, 0, "Kick Hart", true, false}, "Kick Hart | 808, BD 03\n", {{"bd 03", 1}, {"hart", 1}}},
      {"the same name in another case adds nothing",
       [&](Library& l, std::int64_t) { return l.Add(Named(SoundItem(kKick, hart), "kick HART")); },
       AddResult{O::Known, 0, "Kick Hart"}, "Kick Hart | 808\n", {}},
      {"a made-up name of known content adds nothing",
       [&](Library& l, std::int64_t) {
         // Built without Named, so asked and namedAfterFile keep their defaults; the search for
         // "zufall" finding nothing shows that neither this name nor the source became a
         // searchable word.
         return l.Add({.item = SoundItem(kKick, hart), .name = "Zufall 2026-01-01 12:00:00", .source = "Zufall"});
       },
       AddResult{O::Known, 0, "Kick Hart"}, "Kick Hart | 808\n", {{"zufall", 0}}},
      {"known content takes new tags once",
       [&](Library& l, std::int64_t) { return l.Add(Named(SoundItem(kKick, hart), "Kick Hart", "dark, 808, Dark")); },
       AddResult{O::Known, 0, "Kick Hart", false, true}, "Kick Hart | 808, dark\n", {{"dark", 1}}},
      {"a name with a comma becomes one tag",
       [&](Library& l, std::int64_t) { return l.Add(Named(SoundItem(kKick, hart), "Kick, laut")); },
       AddResult{O::Known, 0, "Kick Hart", true, false}, "Kick Hart | 808, Kick laut\n", {{"laut", 1}}},
      {"the same bytes for another part are another sound",
       [&](Library& l, std::int64_t) { return l.Add(Named(SoundItem(kSnare, hart), "Snare Hart")); },
       AddResult{O::Added, 0, "Snare Hart"}, "Kick Hart | 808\nSnare Hart | \n", {{"hart", 2}}},
      {"a rename is tidied and found by its new name only",
       [](Library& l, std::int64_t id) {
         // Leading, trailing and inner runs of spaces and a tab: the listing expects "Kick Neu",
         // so runs fold to one space and the ends are trimmed.
         l.Rename(id, "  Kick \t Neu ");
         return std::nullopt;
       },
       std::nullopt, "Kick Neu | 808\n", {{"neu", 1}, {"hart", 0}}},
      {"tags are tidied: trimmed, each once",
       [](Library& l, std::int64_t id) {
         // " dark ,Dark,, 909 " becomes "dark, 909": pieces are trimmed, empty ones dropped, a
         // second spelling differing only in case dropped, and the old tag 808 is replaced, not
         // kept, as the search for 808 finding 0 shows.
         l.SetTags(id, " dark ,Dark,, 909 ");
         return std::nullopt;
       },
       std::nullopt, "Kick Hart | dark, 909\n", {{"909", 1}, {"808", 0}}},
      {"a delete takes the entry and its content",
       [](Library& l, std::int64_t id) {
         l.Remove(std::vector<std::int64_t>{id});
         return std::nullopt;
       },
       std::nullopt, "", {{"hart", 0}}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file so the Library below starts a new database; the fixture's own library has
    // not been used, so it holds nothing open on this path.
    std::filesystem::remove(File());
    Library fresh(File());
    const std::int64_t id = fresh.Add(Named(SoundItem(kKick, hart), "Kick Hart", "808")).id;
    const std::optional<AddResult> result = c.change(fresh, id);
    // An ASSERT rather than an EXPECT, so c.expected is only dereferenced when both sides hold a
    // value.
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result) {
      EXPECT_EQ(result->outcome, c.expected->outcome);
      EXPECT_EQ(result->name, c.expected->name);
      EXPECT_EQ(result->nameAdded, c.expected->nameAdded);
      EXPECT_EQ(result->tagsAdded, c.expected->tagsAdded);
    }
    std::string listing;
    // Reads at most 10 rows; no case leaves more than two entries.
    for (const Entry& e : fresh.Rows(fresh.Select({}), 0, 10)) listing += e.name + " | " + e.tags + "\n";
    EXPECT_EQ(listing, c.listing);
    for (const auto& [words, found] : c.searches) EXPECT_EQ(fresh.Select({.text = words}).count, found) << words;
    // Content is kept once: one content row per entry, none left behind.
    Database raw(File(), Database::Mode::OpenExisting);
    // Only sound items are added here, so each entry must have exactly one sounds row; after the
    // delete both counts are zero.
    EXPECT_EQ(raw.QueryInt("SELECT count(*) FROM sounds"), raw.QueryInt("SELECT count(*) FROM entries"));
  }
}

// One item of each kind goes in and is decoded back with its own reader, so each kind's storage is
// checked separately.
TEST_F(LibraryTest, ContentComesBackAsItWentIn) {
  const SoundPartRecord bass = SeededSound(kBass, 9);
  const std::int64_t sound = library.Add(Named(SoundItem(kBass, bass), "Bass")).id;
  const std::int64_t set = library.Add(Named(PercSetItem(SeededSet(4)), "Set")).id;
  const std::int64_t backup = library.Add(Named(BackupItem(test::SeededBackup(2)), "Sicherung")).id;
  EXPECT_EQ(RecordOf(library.Content(sound)), bass);
  EXPECT_EQ(PercSetOf(library.Content(set)), SeededSet(4));
  EXPECT_EQ(BackupOf(library.Content(backup)).backup, test::SeededBackup(2));
  // A perc set's entry reports kPercSetPart as its part, not one of the sound parts.
  EXPECT_EQ(library.Find(set)->part, kPercSetPart);
  EXPECT_EQ(library.Find(backup)->kind, Kind::Backup);
}

// A fixed library, searched with every kind of filter; each case through both ways of reading
// the matches (looked up by id, and walking the order's index).
TEST_F(LibraryTest, SearchFindsWordBeginningsInNamesAndTagsWithinTheFilter) {
  struct Row {
    Item item;
    const char* name;
    const char* tags;
    bool favourite;
  };
  // Eight entries, one of them a favourite, with names that hold an umlaut, a hyphen and digits
  // and tags shared between a sound and a set.
  const Row rows[] = {
      {SoundItem(kKick, SeededSound(kKick, 1)), "Kick Über-hart 03", "808, dark", false},
      {SoundItem(kSnare, SeededSound(kSnare, 2)), "Snare Roll", "live", false},
      {SoundItem(kSnare, SeededSound(kSnare, 3)), "Snare Tight", "", true},
      {SoundItem(kHihat, SeededSound(kHihat, 4)), "Hihat Open", "", false},
      {SoundItem(kPercussion, SeededSound(kPercussion, 5)), "Perc Conga", "", false},
      {SoundItem(kBass, SeededSound(kBass, 6)), "Bass Acid", "303", false},
      {PercSetItem(SeededSet(7)), "Set Techno", "dark", false},
      {BackupItem(test::SeededBackup(8)), "Studio", "", false},
  };
  for (const Row& row : rows) {
    const AddResult added = library.Add(Named(row.item, row.name, row.tags));
    // The favourite flag is set by a separate call after the addition, using the id it returned.
    if (row.favourite) library.SetFavourite(added.id, true);
  }
  struct Case {
    const char* text;
    Filter filter;
    bool favourites;
    std::vector<std::string> found;
  };
  // Each expected list is in the default order, which the empty query shows to be name order.
  const Case cases[] = {
      {"", Filter::All, false,
       {"Bass Acid", "Hihat Open", "Kick Über-hart 03", "Perc Conga", "Set Techno", "Snare Roll", "Snare Tight", "Studio"}},
      {"sn", Filter::All, false, {"Snare Roll", "Snare Tight"}},
      {"roll  sn", Filter::All, false, {"Snare Roll"}},
      {"uber", Filter::All, false, {"Kick Über-hart 03"}},  // without its diacritics
      {"HART", Filter::All, false, {"Kick Über-hart 03"}},  // any case, inside a hyphenated word
      {"03", Filter::All, false, {"Kick Über-hart 03"}},
      {"dark", Filter::All, false, {"Kick Über-hart 03", "Set Techno"}},  // tags
      {"dark", Filter::PercSets, false, {"Set Techno"}},
      {"", Filter::Snare, false, {"Snare Roll", "Snare Tight"}},
      {"", Filter::All, true, {"Snare Tight"}},
      {"roll", Filter::All, true, {}},
      {"", Filter::Backups, false, {"Studio"}},
      {"ark", Filter::All, false, {}},     // the beginnings of words only
      {"p2", Filter::All, false, {}},      // the filter's own tokens are not words of a name
      {"- \" ,", Filter::All, false,       // punctuation alone restricts nothing
       {"Bass Acid", "Hihat Open", "Kick Über-hart 03", "Perc Conga", "Set Techno", "Snare Roll", "Snare Tight", "Studio"}},
      {"sn \"roll", Filter::All, false, {"Snare Roll"}},  // a quote typed is no syntax
  };
  // Runs every case twice: with fewMatches 2000 the matches are looked up by id, with 0 the
  // order's index is walked; both must give the same names.
  for (const std::int64_t few : {std::int64_t{2000}, std::int64_t{0}}) {
    library.fewMatches = few;
    for (const Case& c : cases) {
      const Query query{.text = c.text, .filter = c.filter, .favouritesOnly = c.favourites};
      EXPECT_EQ(Names(library, query), c.found) << "'" << c.text << "', filter " << static_cast<int>(c.filter)
                                                << ", looked up by id: " << (few > 0);
      // The count a selection reports must agree with the number of names actually read from it.
      EXPECT_EQ(library.Select(query).count, static_cast<std::int64_t>(c.found.size()));
    }
  }
}

// Every column in both directions, every way of reading the matches, page by page: the rows
// come in the column's order, equal values by age.
TEST_F(LibraryTest, EveryOrderReadPageByPageIsTheSortedList) {
  // A fixed seed, so the 300 entries and their order are the same on every run.
  std::mt19937 random(21);
  // Case variants and a non-ASCII word, so the orders exercise NOCASE folding and the unsigned
  // byte order of UTF-8.
  const char* words[] = {"kick", "Kick", "snare", "Bass", "acid", "Über", "zap", "dark", "808"};
  struct Expected {
    std::int64_t id;
    int part;
    std::string name, tags, source;
    std::int64_t created;
  };
  std::vector<Expected> all;
  std::int64_t clock = 0;
  // The lambda captures clock by reference, so each Add takes whatever value clock holds at that
  // moment as its creation date.
  library.Now = [&clock] { return clock; };
  for (int i = 0; i < 300; ++i) {
    // Parts 1 to 5, drawn evenly.
    const int part = 1 + static_cast<int>(random() % 5);
    // One word, or two words whenever random() % 3 is not zero, so many names repeat and ties are
    // frequent.
    const std::string name = std::string(words[random() % 9]) + (random() % 3 ? " " + std::string(words[random() % 9]) : "");
    const std::string tags = random() % 2 ? words[random() % 9] : "";
    // Dates lie in 1000..1049, so among 300 entries each date repeats and ties fall to the id.
    clock = 1000 + static_cast<std::int64_t>(random() % 50);  // many equal dates
    // Seed i differs for each entry, so every record is distinct content and every Add comes back
    // as a new entry.
    Addition a = Named(SoundItem(part, SeededSound(part, i)), name, tags);
    a.source = "/s/" + std::string(words[random() % 9]);
    const std::int64_t id = library.Add(a).id;
    // Tags are read back from the library rather than taken from the input, because the expected
    // order must use the tidied, stored form.
    all.push_back({id, part, name, library.Find(id)->tags, a.source, clock});
  }
  // SQLite's NOCASE: ASCII letters folded, then bytes compared unsigned.
  auto lower = [](const std::string& s) {
    // Only ASCII A..Z are lowered; "Über" keeps its UTF-8 bytes, whose lead byte 0xC3 is above
    // 'z', so it sorts after every ASCII name.
    std::vector<unsigned char> key(s.begin(), s.end());
    for (unsigned char& c : key) c = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return key;
  };
  using Key = std::function<bool(const Expected&, const Expected&)>;
  // Part and Tags break ties by name and then by id; Name, Source and Date break them by id only.
  const std::pair<Column, Key> orders[] = {
      {Column::Name, [&](auto& a, auto& b) { return std::tuple(lower(a.name), a.id) < std::tuple(lower(b.name), b.id); }},
      {Column::Part,
       [&](auto& a, auto& b) { return std::tuple(a.part, lower(a.name), a.id) < std::tuple(b.part, lower(b.name), b.id); }},
      {Column::Tags,
       [&](auto& a, auto& b) { return std::tuple(lower(a.tags), lower(a.name), a.id) < std::tuple(lower(b.tags), lower(b.name), b.id); }},
      {Column::Source, [&](auto& a, auto& b) { return std::tuple(lower(a.source), a.id) < std::tuple(lower(b.source), b.id); }},
      {Column::Date, [&](auto& a, auto& b) { return std::tuple(a.created, a.id) < std::tuple(b.created, b.id); }},
  };
  // No filter; a filter read by id; the same filter read by walking the index.
  const std::pair<Filter, std::int64_t> plans[] = {{Filter::All, 2000}, {Filter::Bass, 2000}, {Filter::Bass, 0}};
  for (const auto& [filter, few] : plans) {
    library.fewMatches = few;
    for (const auto& [column, less] : orders) {
      for (const bool descending : {false, true}) {
        std::vector<Expected> expected;
        const bool onlyBass = filter == Filter::Bass;
        // With the Bass filter only entries of part kBass are expected; otherwise all 300.
        std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                     [onlyBass](const Expected& e) { return !onlyBass || e.part == kBass; });
        std::sort(expected.begin(), expected.end(), less);
        // Descending is the full reverse, tie-breaks included, so equal values then come by id
        // from highest to lowest.
        if (descending) std::reverse(expected.begin(), expected.end());
        const Selection selection = library.Select({.filter = filter, .sort = column, .descending = descending});
        std::vector<std::int64_t> got;
        // Pages of 7: 300 is not a multiple of 7, so the last page is short and page boundaries
        // fall inside runs of equal values.
        for (std::int64_t offset = 0; offset < selection.count; offset += 7) {
          for (const Entry& e : library.Rows(selection, offset, 7)) got.push_back(e.id);
        }
        std::vector<std::int64_t> want;
        for (const Expected& e : expected) want.push_back(e.id);
        EXPECT_EQ(got, want) << "column " << static_cast<int>(column) << (descending ? " descending" : "")
                             << ", filter " << static_cast<int>(filter) << ", few " << few;
      }
    }
  }
}

// The first version's schema, as that version wrote it.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE entries(
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL CHECK (kind BETWEEN 1 AND 3),
  part INTEGER NOT NULL CHECK (part BETWEEN 1 AND 7),
  name TEXT NOT NULL COLLATE NOCASE,
  tags TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  favourite INTEGER NOT NULL DEFAULT 0 CHECK (favourite IN (0, 1)),
  source TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  created INTEGER NOT NULL,
  changed INTEGER NOT NULL,
  hash BLOB NOT NULL UNIQUE);
CREATE TABLE sounds(entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,
  record BLOB NOT NULL CHECK (length(record) = 30));
CREATE TABLE perc_sets(entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,
  nibbles BLOB NOT NULL CHECK (length(nibbles) = 144));
CREATE TABLE backups(entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE, syx BLOB NOT NULL);
CREATE INDEX entries_name ON entries(name);
CREATE INDEX entries_part ON entries(part, name);
CREATE INDEX entries_tags ON entries(tags, name);
CREATE INDEX entries_source ON entries(source);
CREATE INDEX entries_created ON entries(created);
PRAGMA application_id = 1685747058;
PRAGMA user_version = 1;
)sql";

TEST_F(LibraryTest, AnEmptyFileBecomesALibraryInWalMode) {
  // An empty byte list leaves a file of zero length, which Open must accept as a new library.
  test::WriteBytes(File(), {});
  library.Open();
  EXPECT_EQ(Scalar("PRAGMA user_version"), kSchemaVersion);
  EXPECT_EQ(Scalar("PRAGMA application_id"), kApplicationId);
  // Read through a separate connection, so the journal mode seen is the one recorded in the file.
  EXPECT_EQ(Database(File(), Database::Mode::OpenExisting).QueryText("PRAGMA journal_mode"), "wal");
  // The converted empty file holds no entries.
  EXPECT_EQ(library.Count(), 0);
}

TEST_F(LibraryTest, AVersionOneLibraryKeepsItsEntriesAndBecomesSearchable) {
  const SoundPartRecord old = SeededSound(kHihat, 5);
  {
    // Inside a block, so this raw connection is closed before the library opens the file.
    Database v1(File(), Database::Mode::CreateIfMissing);
    v1.Exec(kVersion1);
    const Item item = SoundItem(kHihat, old);
    // The hash is ContentHash of the same item, so it is exactly what a new addition of this sound
    // would compute.
    v1.Prepare("INSERT INTO entries VALUES (7, 1, 3, 'Hihat Alt', 'offen', 1, '/alt/hh.dzr', 5, 6, ?1)")
        .Bind(1, ContentHash(item))
        .Run();
    v1.Prepare("INSERT INTO sounds VALUES (7, ?1)").Bind(1, item.content).Run();
  }
  // Open has to bring the old schema up to kSchemaVersion while keeping row 7.
  library.Open();
  EXPECT_EQ(Scalar("PRAGMA user_version"), kSchemaVersion);
  // Found by a word of its name, so the search covers entries that existed before the upgrade.
  EXPECT_EQ(Names(library, {.text = "alt"}), std::vector<std::string>{"Hihat Alt"});
  // Filter, favourite flag and tag search all work on the upgraded row.
  EXPECT_EQ(Names(library, {.text = "off", .filter = Filter::Hihat, .favouritesOnly = true}),
            std::vector<std::string>{"Hihat Alt"});
  EXPECT_EQ(RecordOf(library.Content(7)), old);
  // Its hash is the one a new addition of the same sound meets.
  EXPECT_EQ(library.Add(Named(SoundItem(kHihat, old), "hh")).outcome, AddResult::Outcome::Known);
  EXPECT_EQ(library.Find(7)->tags, "offen, hh");
}

// Four files that are no library of this program; each must throw a LibraryError that says why and
// names the file, and must keep every byte.
TEST_F(LibraryTest, AFileThatIsNotOursIsReportedAndLeftAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a text file", [](auto& f) { test::WriteBytes(f, {'n', 'o', 't', 'e', 's', '\n'}); }, "keine Bibliothek von dazur"},
      {"another program's database",
       [](auto& f) { Database(f, Database::Mode::CreateIfMissing).Exec("CREATE TABLE notes(text); INSERT INTO notes VALUES ('x')"); },
       "keine Bibliothek von dazur"},
      {"a library of a newer dazur",
       [](auto& f) {
         // The same application_id as a library, but user_version 9; the error must quote that
         // schema number.
         Database(f, Database::Mode::CreateIfMissing).Exec("PRAGMA application_id = 1685747058; PRAGMA user_version = 9; CREATE TABLE later(x)");
       },
       "neueren Version von dazur (Schema 9)"},
      {"a damaged library",
       [](auto& f) {
         Database(f, Database::Mode::CreateIfMissing).Exec("PRAGMA application_id = 1685747058; CREATE TABLE t(x)");
         std::vector<std::uint8_t> bytes = test::ReadBytes(f);
         // The first 100 bytes, SQLite's database header, are kept, so the file still begins like
         // a database while everything after is garbage.
         std::fill(bytes.begin() + 100, bytes.end(), 0xEE);  // the schema page overwritten
         test::WriteBytes(f, bytes);
       },
       "kann nicht geöffnet werden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / (std::string(c.name) + ".sqlite");
    c.make(file);
    // A snapshot taken before any Library touches the file, to prove that neither Open nor Add
    // writes to it.
    const std::vector<std::uint8_t> before = test::ReadBytes(file);
    Library other(file);
    try {
      other.Open();
      // Reached only if Open returns normally.
      ADD_FAILURE() << "opened";
    } catch (const LibraryError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << "names the file";
    }
    // A failed Open leaves the library closed.
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(test::ReadBytes(file), before);
    // An addition made on the way fails the same way and writes nothing either.
    EXPECT_THROW(other.Add(Named(SoundItem(kKick, SeededSound(kKick, 1)), "x")), LibraryError);
    EXPECT_EQ(test::ReadBytes(file), before);
  }
}

// A library the user may only read (a read-only file, or a file in a folder the user may not
// write): found, listed and played, every change refused in words, and nothing made beside it.
// Root writes anything, so the reader is an ordinary user (test::Unprivileged).
TEST_F(LibraryTest, ALibraryTheUserMayNotWriteIsReadNeverChangedAndGetsNothingBesideIt) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    fs::perms file;
    fs::perms folder;
  };
  // readable: read for everyone; closed also grants exec, so the folder can be entered and listed
  // but not written.
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms open = fs::perms::all;
  const fs::perms closed = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const Case cases[] = {
      {"a read-only file in a folder the user may write", readable, open},
      {"a file anyone may write in a folder the user may not", open, closed},
  };
  const SoundPartRecord kick = SeededSound(kKick, 1);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own per case, so the second case starts with no files from the first.
    const fs::path folder = fs::path(dir.path().toStdString()) / ("case" + std::to_string(++n));
    const fs::path file = folder / "library.sqlite";
    {
      // Closed at the end of this block, before any permission is changed.
      Library writer(file);
      writer.Add(Named(SoundItem(kKick, kick), "Kick Hart", "808"));
      writer.Add(Named(SoundItem(kSnare, SeededSound(kSnare, 2)), "Snare"));
    }
    const std::vector<std::uint8_t> before = test::ReadBytes(file);
    // The temporary folder itself is opened to everyone so the ordinary user can reach the case
    // folders inside it.
    fs::permissions(dir.path().toStdString(), open);
    fs::permissions(file, c.file);
    fs::permissions(folder, c.folder);
    // test::Unprivileged runs the lambda as an ordinary user and returns its string; every finding
    // goes into that string and is checked only after permissions are restored.
    const std::string said = test::Unprivileged([&] {
      Library reader(file);
      std::string report;
      reader.Open();
      report += reader.ReadOnly() ? "read only; " : "writable; ";
      report += "found " + std::to_string(reader.Select({.text = "hart"}).count) + "; ";
      // Id 1 is expected to hold the kick added first by the writer.
      report += RecordOf(reader.Content(1)) == kick ? "content; " : "other content; ";
      // RowOf gives the row of id 2 in the default selection; the expected 1 is the second row
      // after "Kick Hart", and -1 would mean not found.
      report += std::to_string(reader.RowOf(reader.Select({}), 2).value_or(-1)) + "; ";
      const std::vector<std::pair<const char*, std::function<void()>>> changes = {
          {"add", [&] { reader.Add(Named(SoundItem(kHihat, SeededSound(kHihat, 3)), "Hihat")); }},
          {"rename", [&] { reader.Rename(1, "Neu"); }},
          {"tags", [&] { reader.SetTags(1, "neu"); }},
          {"favourite", [&] { reader.SetFavourite(1, true); }},
          {"remove", [&] { reader.Remove(std::vector<std::int64_t>{1}); }},
      };
      // A refusal whose message carries the expected read-only word adds nothing to the report; a
      // change that goes through or any other error text lands in it and spoils the comparison.
      for (const auto& [name, change] : changes) {
        try {
          change();
          report += std::string(name) + " went through; ";
        } catch (const LibraryError& error) {
          if (std::string(error.what()).find("schreibgeschützt") == std::string::npos) report += error.what();
        }
      }
      return report;
    });
    // Write permission is restored so the folder can be listed here and removed when the temporary
    // folder goes.
    fs::permissions(folder, open);
    EXPECT_EQ(said, "read only; found 1; content; 1; ");
    EXPECT_EQ(test::ReadBytes(file), before);
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder)) beside.push_back(entry.path().filename().string());
    // Reading must leave no journal, WAL or shared-memory file beside the library.
    EXPECT_EQ(beside, std::vector<std::string>{"library.sqlite"}) << "no -wal, -shm or -journal";
  }
}

// Before SQLite touches it: a device or a FIFO would get a journal beside it, or be read as a
// database and fail with "disk I/O error".
TEST_F(LibraryTest, ANameThatIsNoRegularFileIsRefusedBeforeAnythingIsMadeBesideIt) {
  namespace fs = std::filesystem;
  const fs::path folder(dir.path().toStdString());
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> make;  // false where this system cannot make it
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& f) { return mkfifo(f.c_str(), 0666) == 0; }},
      {"a folder", [](const fs::path& f) { return fs::create_directory(f); }},
      // /dev/zero's own kind, made here: only root may.
      {"a character device", [](const fs::path& f) { return mknod(f.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; }},
  };
  // Each case gets a file of its own name in the test's folder.
  for (const Case& c : cases) {
    const fs::path file = folder / (std::string(c.what) + ".sqlite");
    // A kind this system or user cannot make (a device needs root) is skipped with a printed note
    // rather than failed.
    if (!c.make(file)) {
      std::printf("%s: cannot be made here, not tried\n", c.what);
      continue;
    }
    Library named(file);
    try {
      named.Open();
      ADD_FAILURE() << c.what << ": opened";
    } catch (const LibraryError& error) {
      // The whole message is compared, so it must be exactly this sentence naming the file.
      EXPECT_EQ(std::string(error.what()), "Die Bibliothek " + file.string() + " ist keine gewöhnliche Datei") << c.what;
    }
    // The refusal must come before SQLite could make any companion file beside the name.
    for (const char* beside : {"-journal", "-wal", "-shm"}) {
      EXPECT_FALSE(fs::exists(file.string() + beside)) << c.what << beside;
    }
  }
}

// A fault inside SQLite, not a stand-in for it: a trigger that aborts the sixth insert of a batch.
TEST_F(LibraryTest, ABatchThatFailsHalfwayLeavesThePreviousContent) {
  library.Add(Named(SoundItem(kKick, SeededSound(kKick, 100)), "Vorher"));
  // The listing with the one earlier entry, to compare with after the failed batch.
  const std::string before = Listing();
  {
    // Added through another connection; before the k-th insert of the batch the table holds 1 + (k
    // - 1) = k rows, so the trigger first fires at k = 6.
    Database(File(), Database::Mode::OpenExisting)
        .Exec("CREATE TRIGGER fault BEFORE INSERT ON entries WHEN (SELECT count(*) FROM entries) >= 6 "
              "BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
  }
  std::vector<Addition> batch;
  for (int i = 0; i < 10; ++i) batch.push_back(Named(SoundItem(kSnare, SeededSound(kSnare, i)), "Neu " + std::to_string(i)));
  try {
    // The batch must be one transaction: the sixth insert's abort has to undo the five before it.
    library.AddAll(batch);
    ADD_FAILURE() << "the batch went in";
  } catch (const LibraryError& error) {
    EXPECT_NE(std::string(error.what()).find("injected fault"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Listing(), before);
  // One sounds row, the earlier kick; none of the first five snares remains.
  EXPECT_EQ(Scalar("SELECT count(*) FROM sounds"), 1);
  EXPECT_EQ(library.Select({.text = "neu"}).count, 0) << "the search index rolled back with it";
  // With the trigger dropped by another connection, the same batch must go in whole: 10 results
  // and 1 + 10 = 11 entries.
  Database(File(), Database::Mode::OpenExisting).Exec("DROP TRIGGER fault");
  EXPECT_EQ(library.AddAll(batch).size(), 10u);
  EXPECT_EQ(library.Count(), 11);
}

TEST_F(LibraryTest, NothingIsWrittenBeforeTheFirstUse) {
  // Two folders deep, neither of which exists yet.
  const std::filesystem::path nested = std::filesystem::path(dir.path().toStdString()) / "a" / "b" / "library.sqlite";
  Library later(nested);
  // Constructing the Library alone creates no folder and no file.
  EXPECT_FALSE(std::filesystem::exists(nested.parent_path()));
  // Count is the first use: it opens the library, making the missing folders and the file.
  EXPECT_EQ(later.Count(), 0);  // the first use opens it, folders and all
  EXPECT_TRUE(std::filesystem::exists(nested));
}

}  // namespace
}  // namespace dazur::library
