/*
 * Tests for the document store, the journal reader and the keeper that saves the document through
 * them. DocStore loads a JSON object and keeps it as compact text. It applies change sets that
 * give the new top-level key order, plain values to set and per-list record puts, deletions and
 * order, and it refuses any change that does not fit while keeping its text unchanged. Snapshots
 * (DocText) must keep their moment and read back byte for byte. The Keeper fixture opens a
 * DocKeeper on a temporary folder, hands it changes based on the generation from current(), and
 * restarts it after killed child processes to check that the journal is folded into state.json
 * exactly once.
 */
#include "keeper.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "docstore.hpp"
#include "journal.hpp"
#include "paths.hpp"
#include "testutil.hpp"

namespace kest {
namespace {

using testing::exists;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// One fixed "now" passed to every open, hand and compact, and used for the daily backup name, so
// the results do not depend on the clock.
constexpr std::time_t kDay1 = 1768478709;  // 2026-01-15, midday UTC

// A change set as the page writes it (JSON.stringify of {kestChange, base, keys, set, coll}).
std::string change(std::uint64_t base, const std::string& keys, const std::string& set,
                   const std::string& coll) {
  // keys, set and coll are pasted in raw, so they must already be JSON text;
  // change(0,"[\"a\"]","{}","{}") gives {"kestChange":1,"base":0,"keys":["a"],"set":{},"coll":{}},
  // with no spaces, as JSON.stringify writes it.
  return "{\"kestChange\":1,\"base\":" + std::to_string(base) + ",\"keys\":" + keys + ",\"set\":" + set +
         ",\"coll\":" + coll + "}";
}

// Already compact, so load followed by text() must return it unchanged; it holds a non-ASCII
// string, an empty record list, a plain number and a nested object.
const std::string kDoc =
    "{\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":2,\"n\":\"b\"},{\"id\":3,\"n\":\"c\"}],"
    "\"types\":[],\"next\":4,\"brand\":{\"name\":\"x\"}}";
// Every top-level key of kDoc in its own order, so a change using it keeps all keys where they
// stand.
const std::string kKeys = "[\"customers\",\"types\",\"next\",\"brand\"]";

TEST(DocStore, WritesAWholeDocumentBackAsItsCompactText) {
  DocStore s;
  ASSERT_TRUE(s.load(kDoc));
  EXPECT_EQ(s.text(), kDoc);
  // Whitespace outside strings goes, inside strings stays.
  ASSERT_TRUE(s.load("{ \"a\" : [ {\"id\": 1, \"t\": \"x y\\\" }\"} ] ,\n\"b\":\t{\"c\": [1, 2]} }"));
  // The escaped quote does not end the string, so the space and brace after it are kept while the
  // spaces around the tokens go.
  EXPECT_EQ(s.text(), "{\"a\":[{\"id\":1,\"t\":\"x y\\\" }\"}],\"b\":{\"c\":[1,2]}}");
  // A top-level array is refused: a document must be an object.
  EXPECT_FALSE(s.load("[1,2]"));
}

TEST(DocStore, AppliesChangeSetsAsTheyWouldLeaveTheDocument) {
  struct Case {
    const char* what;
    std::string change;
    std::string after;
  };
  // Traced from the expected texts: a put with a known id replaces that record in place, and a new
  // id goes to the end; del removes records by id; order gives the final id sequence; keys drops
  // keys it does not list; set gives the values of new or changed keys.
  const Case cases[] = {
      {"nothing changed", change(0, kKeys, "{}", "{}"), kDoc},
      {"a record added and the counter",
       change(0, kKeys, "{\"next\":5}", "{\"customers\":{\"put\":[{\"id\":4,\"n\":\"d\"}],\"del\":[]}}"),
       "{\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":2,\"n\":\"b\"},{\"id\":3,\"n\":\"c\"},{\"id\":4,"
       "\"n\":\"d\"}],"
       "\"types\":[],\"next\":5,\"brand\":{\"name\":\"x\"}}"},
      {"a record changed keeps its place",
       change(0, kKeys, "{}", "{\"customers\":{\"put\":[{\"id\":2,\"n\":\"B\",\"x\":[1]}],\"del\":[]}}"),
       "{\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":2,\"n\":\"B\",\"x\":[1]},{\"id\":3,\"n\":\"c\"}],"
       "\"types\":[],\"next\":4,\"brand\":{\"name\":\"x\"}}"},
      {"records removed", change(0, kKeys, "{}", "{\"customers\":{\"put\":[],\"del\":[1,3]}}"),
       "{\"customers\":[{\"id\":2,\"n\":\"b\"}],\"types\":[],\"next\":4,\"brand\":{\"name\":\"x\"}}"},
      {"a new order with an added record",
       change(0, kKeys, "{}", "{\"customers\":{\"put\":[{\"id\":9}],\"del\":[2],\"order\":[3,9,1]}}"),
       "{\"customers\":[{\"id\":3,\"n\":\"c\"},{\"id\":9},{\"id\":1,\"n\":\"أحمد\"}],\"types\":[],\"next\":4,"
       "\"brand\":{\"name\":\"x\"}}"},
      {"keys reordered, one removed, one new",
       change(0, "[\"next\",\"customers\",\"dash\"]", "{\"dash\":{\"hidden\":[]}}", "{}"),
       "{\"next\":4,\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":2,\"n\":\"b\"},{\"id\":3,\"n\":\"c\"}],"
       "\"dash\":{\"hidden\":[]}}"},
      {"records into a list that was empty",
       change(0, kKeys, "{}", "{\"types\":{\"put\":[{\"id\":5,\"p\":1.5}],\"del\":[]}}"),
       "{\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":2,\"n\":\"b\"},{\"id\":3,\"n\":\"c\"}],"
       "\"types\":[{\"id\":5,\"p\":1.5}],\"next\":4,\"brand\":{\"name\":\"x\"}}"},
  };
  // A fresh store per case, so one case's change cannot leak into the next.
  for (const Case& c : cases) {
    DocStore s;
    ASSERT_TRUE(s.load(kDoc));
    std::string error;
    EXPECT_TRUE(s.apply(c.change, &error)) << c.what << ": " << error;
    EXPECT_EQ(s.text(), c.after) << c.what;
  }
}

TEST(DocStore, RefusesAChangeThatDoesNotFitAndStaysAsItWas) {
  // Each change fails for a single reason; in the fourth case "next":9 comes with the bad id, so
  // the expected kDoc afterwards shows that set is not applied when coll is refused.
  const std::string cases[] = {
      change(0, "[\"customers\",\"missing\"]", "{}", "{}"),                        // a kept key it lacks
      change(0, kKeys, "{}", "{\"brand\":{\"put\":[{\"id\":1}],\"del\":[]}}"),     // not a record list
      change(0, kKeys, "{}", "{\"customers\":{\"put\":[{\"n\":1}],\"del\":[]}}"),  // a record without id
      change(0, kKeys, "{\"next\":9}",
             "{\"customers\":{\"put\":[],\"del\":[\"x\"]}}"),  // an id that is no number
      "{\"keys\":[],\"set\":{},\"coll\":{}}",                  // not marked as a change
  };
  for (const std::string& c : cases) {
    DocStore s;
    ASSERT_TRUE(s.load(kDoc));
    std::string error;
    // Refusal must also fill error, since the page is told why.
    EXPECT_FALSE(s.apply(c, &error)) << c;
    EXPECT_FALSE(error.empty()) << c;
    // The text is unchanged even though the checks may fail after part of the change was read.
    EXPECT_EQ(s.text(), kDoc) << c;
  }
}

// The store points into the text it loaded: records end at the right quote whatever the escapes,
// and a record found by its id is changed in place wherever "id" stands in it.
TEST(DocStore, FindsRecordBoundsThroughEscapesAndIdsAnywhereInTheRecord) {
  struct Case {
    const char* what;
    std::string record;  // record 1 of a list of two, compact
  };
  // Each first record is built so that a scanner ignoring escapes, string contents, nested objects
  // or numeric ids would misjudge where it ends or which id it has.
  const Case cases[] = {
      {"a string ending in an escaped backslash", R"({"id":1,"t":"a\\"})"},
      {"an escaped backslash then an escaped quote", R"({"id":1,"t":"\\\"}],{\"id\":2}"})"},
      {"three escaped backslashes", R"({"id":1,"t":"\\\\\\","u":"}"})"},
      {"brackets and a fake id inside strings", R"({"id":1,"t":"]},{\"id\":2,","a":[{"x":"["}]})"},
      {"the id after other members", R"({"t":{"id":7},"id":1})"},
      {"an id written with an exponent", R"({"id":1e0,"t":"x"})"},
      {"a string with Arabic and an escaped unicode", R"({"id":1,"t":"ب\u0628\""})"},
  };
  for (const Case& c : cases) {
    // The odd record is first and an ordinary record with id 2 follows, so reaching record 2 means
    // crossing the first record's end correctly.
    const std::string doc = "{\"k\":[" + c.record + ",{\"id\":2,\"t\":\"b\"}],\"n\":1}";
    DocStore s;
    ASSERT_TRUE(s.load(doc)) << c.what;
    EXPECT_EQ(s.text(), doc) << c.what;
    std::string error;
    // Replacing record 2 must leave record 1 byte for byte, escapes included, as checked below.
    ASSERT_TRUE(s.apply(
        change(0, "[\"k\",\"n\"]", "{}", "{\"k\":{\"put\":[{\"id\":2,\"t\":\"B\"}],\"del\":[]}}"), &error))
        << c.what << ": " << error;
    EXPECT_EQ(s.text(), "{\"k\":[" + c.record + ",{\"id\":2,\"t\":\"B\"}],\"n\":1}") << c.what;
    // Deleting id 1 must match "id":1e0 and skip the nested "id":7, so ids are compared as numbers
    // and taken from the record's own top level.
    ASSERT_TRUE(s.apply(change(0, "[\"k\",\"n\"]", "{}", "{\"k\":{\"put\":[],\"del\":[1]}}"), &error))
        << c.what << ": " << error;
    EXPECT_EQ(s.text(), "{\"k\":[{\"id\":2,\"t\":\"B\"}],\"n\":1}") << c.what;
  }
}

// A copy (the keeper tries some changes on one) keeps its document when the original loads another
// or is cleared: the texts both point into stay alive.
TEST(DocStore, ACopyKeepsItsDocumentWhenTheOriginalLoadsAnother) {
  // The copy goes through add and then drop; the second case loads spaced text, so the record kept
  // in the copy still comes from the first loaded text.
  const std::string keys = "[\"customers\",\"next\"]";
  const std::string add =
      change(0, keys, "{\"next\":7}", "{\"customers\":{\"put\":[{\"id\":5,\"n\":\"e\"}],\"del\":[]}}");
  const std::string drop = change(0, keys, "{}", "{\"customers\":{\"put\":[],\"del\":[1]}}");
  struct Case {
    std::string doc, added, dropped;
  };
  const Case cases[] = {
      {"{\"customers\":[{\"id\":1,\"n\":\"a b\"}],\"next\":2}",
       "{\"customers\":[{\"id\":1,\"n\":\"a b\"},{\"id\":5,\"n\":\"e\"}],\"next\":7}",
       "{\"customers\":[{\"id\":5,\"n\":\"e\"}],\"next\":7}"},
      {"{ \"customers\" : [ {\"id\": 1, \"n\": \"a b\"} ],\n \"next\": 2 }",
       "{\"customers\":[{\"id\":1,\"n\":\"a b\"},{\"id\":5,\"n\":\"e\"}],\"next\":7}",
       "{\"customers\":[{\"id\":5,\"n\":\"e\"}],\"next\":7}"},
  };
  for (const Case& c : cases) {
    DocStore s;
    ASSERT_TRUE(s.load(c.doc));
    std::string error;
    ASSERT_TRUE(s.apply(add, &error)) << error;
    // The copy is taken after a change, so it holds both loaded and changed records.
    DocStore copy = s;
    // The original first loads another document and then clears, so any text still shared with the
    // copy would be dropped if the copy did not keep it alive.
    ASSERT_TRUE(s.load(kDoc));
    s.clear();
    EXPECT_EQ(copy.text(), c.added) << c.doc;
    ASSERT_TRUE(copy.apply(drop, &error)) << error;
    // Dropping id 1 from the copy still works after the original has moved on.
    EXPECT_EQ(copy.text(), c.dropped) << c.doc;
  }
}

// The pieces a snapshot is read in, joined.
std::string readInPieces(const DocText& t, size_t chunk) {
  std::string out;
  DocText::Reader r(t, chunk);
  // The loop ends at the first empty piece, so a joined result equal to the whole text also shows
  // that no piece before the end was empty.
  for (std::string_view p = r.next(); !p.empty(); p = r.next()) out.append(p);
  return out;
}

TEST(DocStore, ASnapshotReadInPiecesOfAnySizeIsTheCompactTextByteForByte) {
  // Records from the loaded text and from a change (texts of their own), a plain value made
  // compact, an empty collection, an empty object, a collection of one record.
  DocStore changed;
  // After the change below, the document mixes records from the loaded text, records from the
  // change, and a spaced value that must come out compact.
  ASSERT_TRUE(changed.load(kDoc));
  std::string error;
  ASSERT_TRUE(
      changed.apply(change(0, "[\"brand\",\"customers\",\"types\",\"extra\"]", "{\"extra\":{ \"a\" : 1 }}",
                           "{\"customers\":{\"put\":[{\"id\":2,\"n\":\"B\"},{\"id\":9}],\"del\":[1]}}"),
                    &error))
      << error;
  DocStore one, none;
  ASSERT_TRUE(one.load("{\"k\":[{\"id\":1}]}"));
  ASSERT_TRUE(none.load("{ }"));
  // The three stores cover a changed document, a list of one record and an empty object.
  for (const DocStore* s : {&changed, &one, &none}) {
    std::string whole = s->text();
    DocText t = s->snapshot();
    EXPECT_EQ(t.size(), whole.size()) << whole;
    // The snapshot's hash must be the same contentHash as the keeper uses for journal bases.
    EXPECT_EQ(t.hash(), contentHash(whole)) << whole;
    // A chunk of 1 yields one byte per piece; 1 << 20 is larger than any of these texts, so it
    // yields a single piece.
    for (size_t chunk : {1, 2, 5, 13, 1 << 20}) EXPECT_EQ(readInPieces(t, chunk), whole) << chunk;
  }
  // Keys in the change's order: next is dropped, id 2 is replaced in place, 3 is kept, 9 is added
  // at the end, and extra loses its spaces.
  EXPECT_EQ(
      changed.text(),
      "{\"brand\":{\"name\":\"x\"},\"customers\":[{\"id\":2,\"n\":\"B\"},{\"id\":3,\"n\":\"c\"},{\"id\":9}],"
      "\"types\":[],\"extra\":{\"a\":1}}");
  EXPECT_EQ(none.text(), "{}");
}

TEST(DocStore, ASnapshotKeepsItsMomentWhileTheStoreChangesOrLoadsAnother) {
  DocStore s;
  ASSERT_TRUE(s.load(kDoc));
  // Taken before any change; it must still read kDoc after the store changes, loads another
  // document and clears.
  DocText before = s.snapshot();
  std::string error;
  ASSERT_TRUE(s.apply(
      change(0, kKeys, "{\"next\":5}", "{\"customers\":{\"put\":[{\"id\":1,\"n\":\"z\"}],\"del\":[3]}}"),
      &error))
      << error;
  // Put of id 1 replaces the non-ASCII name with "z", and del removes id 3, as the expected text
  // shows.
  DocText changed = s.snapshot();
  ASSERT_TRUE(s.load("{\"other\":[{\"id\":1}]}"));
  s.clear();
  EXPECT_EQ(before.text(), kDoc);
  EXPECT_EQ(changed.text(),
            "{\"customers\":[{\"id\":1,\"n\":\"z\"},{\"id\":2,\"n\":\"b\"}],\"types\":[],\"next\":5,"
            "\"brand\":{\"name\":\"x\"}}");
}

TEST(Journal, ReadsCompleteEntriesAndStopsAtATornTail) {
  TempDir tmp;
  std::string path = tmp / "state.journal";
  std::string one = journalEntry("{\"a\":1}"), two = journalEntry("{\"b\":\"ب\"}");
  // Header with base 42 followed by two entries; each case cuts or spoils the end of this text.
  std::string full = journalHeader(42) + one + two;
  struct Case {
    const char* what;
    std::string text;
    size_t items;
    bool torn;
  };
  // The wrong-hash case overwrites the byte at index 3 of the second entry; reading keeps only the
  // first entry and counts the rest as torn.
  const Case cases[] = {
      {"complete", full, 2, false},
      {"cut inside the last entry", full.substr(0, full.size() - 4), 1, true},
      {"cut inside the last entry's header", journalHeader(42) + one + "12", 1, true},
      {"last entry with a wrong hash", journalHeader(42) + one + journalEntry("{\"b\":2}").replace(3, 1, "0"),
       1, true},
      {"header only", journalHeader(42), 0, false},
  };
  for (const Case& c : cases) {
    writeText(path, c.text);
    JournalRead r = readJournal(path);
    EXPECT_TRUE(r.present) << c.what;
    EXPECT_EQ(r.base, 42u) << c.what;
    ASSERT_EQ(r.items.size(), c.items) << c.what;
    if (c.items) EXPECT_EQ(r.items[0], "{\"a\":1}") << c.what;
    if (c.items > 1) EXPECT_EQ(r.items[1], "{\"b\":\"ب\"}") << c.what;
    // tornBytes counts the bytes after the last good entry; a journal cut right after its header
    // has none.
    EXPECT_EQ(r.tornBytes > 0, c.torn) << c.what;
  }
  writeText(path, "garbage\n");
  // Text without a valid header, and a missing file, both read as no journal at all.
  EXPECT_FALSE(readJournal(path).present);
  EXPECT_FALSE(readJournal(tmp / "none").present);
}

// Runs f in a child process that is then killed (SIGKILL): no destructor, no close, no compaction.
template <class F>
void inKilledProcess(F f) {
  // The child runs f and then kills itself; if f calls _exit(1) on a failed hand, the child exits
  // normally instead, so the check below fails.
  pid_t pid = ::fork();
  if (pid == 0) {
    f();
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The parent waits for the child and requires death by SIGKILL.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

class Keeper : public ::testing::Test {
 protected:
  // TZ is set to UTC and tzset is called, so any local-time conversion of kDay1 gives the same day
  // on every machine.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Creates the folder tree under the temporary path; the state file goes in data and copies go
    // in backups.
    makeFolders(foldersOf(tmp.path()));
    target = {tmp / "data/state.json", tmp / "backups"};
  }
  std::unique_ptr<DocKeeper> keeper() {
    // Opened with open before it is returned, so every test starts with the state file already
    // loaded and any journal folded.
    auto k = std::make_unique<DocKeeper>(target, EventLog(tmp / "logs"), KeepOptions{64, {}, false});
    k->open(kDay1);
    return k;
  }
  // current() points to a pair of the document text (first, as used below) and its generation
  // (second).
  std::uint64_t gen(DocKeeper& k) { return k.current()->second; }
  // The event log is the text file app.log in the logs folder given to EventLog.
  std::string log() { return readText(tmp / "logs/app.log"); }

  TempDir tmp;
  SaveTarget target;
};

TEST_F(Keeper, AcknowledgedChangesReachTheJournalAndThenTheStateFileWithWholeSaveBytes) {
  writeText(target.stateFile, kDoc);
  auto k = keeper();
  std::string c =
      change(gen(*k), kKeys, "{\"next\":5}", "{\"customers\":{\"put\":[{\"id\":4}],\"del\":[2]}}");
  HandOver h = k->hand(c, kDay1);
  ASSERT_TRUE(h.ok && h.change) << h.error;
  EXPECT_EQ(h.gen, gen(*k));
  // Durable in the journal before the state file changes.
  EXPECT_EQ(readText(target.stateFile), kDoc);
  EXPECT_NE(readText(k->journalPath()).find(c), std::string::npos);

  const std::string after =
      "{\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":3,\"n\":\"c\"},{\"id\":4}],\"types\":[],\"next\":5,"
      "\"brand\":{\"name\":\"x\"}}";
  // Compaction writes the state file and the day's backup copy, then starts a new journal with the
  // new text's hash as base and no entries, leaving no .new file behind.
  ASSERT_TRUE(k->compact(kDay1));
  EXPECT_EQ(readText(target.stateFile), after);
  EXPECT_EQ(readText(tmp / ("backups/" + dayCopyName(kDay1))), after);
  JournalRead j = readJournal(k->journalPath());
  EXPECT_TRUE(j.present);
  EXPECT_EQ(j.base, contentHash(after));
  EXPECT_TRUE(j.items.empty());
  EXPECT_FALSE(exists(k->journalPath() + ".new"));
}

TEST_F(Keeper, RefusesAChangeMadeAgainstAnotherGenerationAndTakesTheWholeDocumentNext) {
  writeText(target.stateFile, kDoc);
  auto k = keeper();
  std::uint64_t g = gen(*k);
  // A base one above the current generation is refused, and nothing is written.
  HandOver stale = k->hand(change(g + 1, kKeys, "{\"next\":5}", "{}"), kDay1);
  EXPECT_FALSE(stale.ok);
  EXPECT_EQ(readText(target.stateFile), kDoc);
  HandOver whole = k->hand("[\"{\\\"next\\\":7}\",\"replace\"]", kDay1);  // fewer records: asked for
  // The whole-document form is accepted as a replacement, not as a change, and gives the
  // generation for the next change.
  EXPECT_TRUE(whole.ok && !whole.change);
  EXPECT_EQ(readText(target.stateFile), "{\"next\":7}");
  EXPECT_EQ(k->current()->first, "{\"next\":7}");
  EXPECT_TRUE(k->hand(change(whole.gen, "[\"next\"]", "{\"next\":8}", "{}"), kDay1).ok);
  // Text that is neither a change nor a whole document is refused.
  EXPECT_FALSE(k->hand("{broken", kDay1).ok);
}

TEST_F(Keeper, AJournalLeftByAKilledProcessIsFoldedInAtTheNextStart) {
  writeText(target.stateFile, kDoc);
  // Two changes, each based on the generation the one before produced, are acknowledged and then
  // the process dies without compaction, so only the journal has them.
  inKilledProcess([&] {
    DocKeeper* k = keeper().release();  // never closed
    std::uint64_t g = gen(*k);
    if (!k->hand(change(g, kKeys, "{\"next\":5}", "{}"), kDay1).ok) ::_exit(1);
    if (!k->hand(change(g + 1, kKeys, "{\"next\":6}", "{\"customers\":{\"put\":[],\"del\":[1]}}"), kDay1).ok)
      ::_exit(1);
  });
  const std::string after =
      "{\"customers\":[{\"id\":2,\"n\":\"b\"},{\"id\":3,\"n\":\"c\"}],\"types\":[],\"next\":6,\"brand\":{"
      "\"name\":\"x\"}}";
  auto k = keeper();
  EXPECT_EQ(readText(target.stateFile), after);
  EXPECT_EQ(k->current()->first, after);
  // The fold is logged with the number of changes folded.
  EXPECT_NE(log().find("JOURNAL 2 changes folded into state.json"), std::string::npos) << "log: " << log();
  // Folded once: a third start finds nothing more to do.
  k.reset();
  auto again = keeper();
  EXPECT_EQ(readText(target.stateFile), after);
}

TEST_F(Keeper, WhileOpeningInTheBackgroundEveryCallWaitsForTheFoldedDocument) {
  // A journal to fold makes the opening slower than the calls made right after it starts.
  writeText(target.stateFile, kDoc);
  // Journal based on kDoc's own hash with one change, so opening has to fold it in before the
  // document is ready.
  writeText(tmp / "data/state.journal",
            journalHeader(contentHash(kDoc)) + journalEntry(change(0, kKeys, "{\"next\":5}", "{}")));
  const std::string folded =
      "{\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":2,\"n\":\"b\"},{\"id\":3,\"n\":\"c\"}],\"types\":[],"
      "\"next\":5,\"brand\":{\"name\":\"x\"}}";
  {
    DocKeeper k(target, EventLog(tmp / "logs"), KeepOptions{64, {}, false});
    k.openInBackground(kDay1);
    // current() is called at once and still returns the folded document, not kDoc and not null.
    auto doc = k.current();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->first, folded);
  }
  {
    DocKeeper k(target, EventLog(tmp / "logs"), KeepOptions{64, {}, false});
    k.openInBackground(kDay1);
    EXPECT_TRUE(k.opened().fault.empty());
    // A change handed while opening is still going on must wait and be based on the folded
    // generation.
    HandOver h = k.hand(change(gen(k), kKeys, "{\"next\":6}", "{}"), kDay1);
    EXPECT_TRUE(h.ok) << h.error;
  }
  {
    // Closed at once (the window shut during the start): the change above is in state.json.
    DocKeeper k(target, EventLog(tmp / "logs"), KeepOptions{64, {}, false});
    k.openInBackground(kDay1);
    // Closing during the start must leave the change from the second block in state.json.
    k.close();
    EXPECT_NE(readText(target.stateFile).find("\"next\":6"), std::string::npos);
  }
}

TEST_F(Keeper, ATornJournalTailIsIgnoredAndLoggedNeverAppliedHalf) {
  writeText(target.stateFile, kDoc);
  std::string one = change(0, kKeys, "{\"next\":5}", "{}");
  std::string two = change(0, kKeys, "{\"next\":6}", "{\"customers\":{\"put\":[],\"del\":[1,2,3]}}");
  std::string entry2 = journalEntry(two);
  // The second entry is cut in half; it would delete every customer if it were applied.
  writeText(tmp / "data/state.journal",
            journalHeader(contentHash(kDoc)) + journalEntry(one) + entry2.substr(0, entry2.size() / 2));
  auto k = keeper();
  EXPECT_EQ(
      readText(target.stateFile),
      "{\"customers\":[{\"id\":1,\"n\":\"أحمد\"},{\"id\":2,\"n\":\"b\"},{\"id\":3,\"n\":\"c\"}],\"types\":[],"
      "\"next\":5,\"brand\":{\"name\":\"x\"}}");
  // The cut tail is logged as torn, the state file gets only the first change, and the journal
  // starts empty.
  EXPECT_NE(log().find("JOURNAL-TORN"), std::string::npos) << log();
  EXPECT_TRUE(readJournal(k->journalPath()).items.empty());
}

TEST_F(Keeper, AJournalOfAnotherStateFileIsNotApplied) {
  writeText(target.stateFile, kDoc);
  // The journal's base is the hash of another text, so its change to next is not folded into kDoc.
  writeText(tmp / "data/state.journal", journalHeader(contentHash("{\"other\":1}")) +
                                            journalEntry(change(0, "[\"next\"]", "{\"next\":1}", "{}")));
  auto k = keeper();
  EXPECT_EQ(readText(target.stateFile), kDoc);
}

TEST_F(Keeper, ACompactionCutShortAfterTheStateFileLeavesItsNewJournalToFollowIt) {
  // As a compaction leaves it when killed between writing the state file and renaming its
  // journal: the state file with the first change, the new journal with the change after it.
  std::string first = change(0, kKeys, "{\"next\":5}", "{}");
  // Builds the state file a compaction would write after the first change.
  DocStore s;
  s.load(kDoc);
  s.apply(first, nullptr);
  std::string compacted = s.text();
  writeText(target.stateFile, compacted);
  // The old journal still holds that first change, based on kDoc.
  writeText(tmp / "data/state.journal", journalHeader(contentHash(kDoc)) + journalEntry(first));
  // The new journal is based on the compacted text and holds next:6, which must be applied on top
  // of it.
  writeText(tmp / "data/state.journal.new",
            journalHeader(contentHash(compacted)) + journalEntry(change(0, kKeys, "{\"next\":6}", "{}")));
  auto k = keeper();
  EXPECT_NE(readText(target.stateFile).find("\"next\":6"), std::string::npos);
  // The leftover .new file is taken over or removed at start.
  EXPECT_FALSE(exists(tmp / "data/state.journal.new"));
}

TEST_F(Keeper, ChangesDuringACompactionAreKeptByBothJournals) {
  writeText(target.stateFile, kDoc);
  // Every change wakes a compaction on the keeper's thread; the process is killed right after the
  // last acknowledgement, whatever the thread is doing.
  inKilledProcess([&] {
    // These options make a compaction follow every change, so the kill can land mid-compaction.
    auto* k =
        new DocKeeper(target, EventLog(tmp / "logs"), KeepOptions{1, std::chrono::milliseconds(0), true});
    k->open(kDay1);
    std::uint64_t g = gen(*k);
    for (int i = 0; i < 30; ++i) {
      std::string next = "{\"next\":" + std::to_string(100 + i) + "}";
      // Each change is based on the one before it, so the thirtieth sets next to 129.
      if (!k->hand(change(g + static_cast<unsigned>(i), kKeys, next, "{}"), kDay1).ok) ::_exit(1);
    }
  });
  auto again = keeper();
  // After the restart, the last acknowledged change must be in state.json whichever journal held
  // it.
  EXPECT_NE(readText(target.stateFile).find("\"next\":129"), std::string::npos) << readText(target.stateFile);
}

TEST_F(Keeper, AFailedJournalAppendWritesTheWholeFileOrAnswersFailure) {
  writeText(target.stateFile, kDoc);
  auto k = keeper();
  std::uint64_t g = gen(*k);
  // The journal replaced by a folder: appends fail, the whole document is written instead.
  ::unlink(k->journalPath().c_str());
  ::mkdir(k->journalPath().c_str(), 0755);
  // The append fails, but the change is still acknowledged because the whole state file is written
  // instead.
  HandOver h = k->hand(change(g, kKeys, "{\"next\":5}", "{}"), kDay1);
  EXPECT_TRUE(h.ok) << h.error;
  EXPECT_NE(readText(target.stateFile).find("\"next\":5"), std::string::npos);
  // Without a journal, changes wait for a whole document, which starts a fresh one.
  EXPECT_FALSE(k->hand(change(h.gen, kKeys, "{\"next\":6}", "{}"), kDay1).ok);
  ::rmdir(k->journalPath().c_str());
  HandOver w = k->hand("[\"{\\\"next\\\":7}\",\"replace\"]", kDay1);  // fewer records: asked for
  ASSERT_TRUE(w.ok) << w.error;
  // The journal is back, so a change against the replacement's generation is accepted again.
  EXPECT_TRUE(k->hand(change(w.gen, "[\"next\"]", "{\"next\":8}", "{}"), kDay1).ok);

  // Neither the journal nor the state file can be written: the page is told.
  ::unlink(k->journalPath().c_str());
  ::mkdir(k->journalPath().c_str(), 0755);
  ::unlink(target.stateFile.c_str());
  ::mkdir(target.stateFile.c_str(), 0755);
  // Based on w.gen + 1 because the change above moved the generation on by one.
  HandOver f = k->hand(change(w.gen + 1, "[\"next\"]", "{\"next\":9}", "{}"), kDay1);
  EXPECT_FALSE(f.ok);
  // FS-ERR in the log marks the failed writes, and the page gets f.ok false.
  EXPECT_NE(log().find("FS-ERR"), std::string::npos);
  ::rmdir(k->journalPath().c_str());
  ::rmdir(target.stateFile.c_str());
}

}  // namespace
}  // namespace kest
