/*
 * Tests how the state file is opened at start. openStateFile reads it, skips a byte order mark,
 * counts records per collection and moves a damaged file aside under a time-stamped name, never
 * writing over it. When the file can be neither read nor moved, keep holds the reason, and
 * DocKeeper then refuses to replace the file while still writing the day copy. The remaining tests
 * cover the search for the newest usable day copy, what the start page is told after a damaged
 * start, and the route serving day copies. They also cover the SHA-256 and base64 helpers behind
 * the start page's content security policy hashes.
 */
#include "start.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "keeper.hpp"
#include "sha256.hpp"
#include "startpage.hpp"
#include "testutil.hpp"

namespace kest {
namespace {

using testing::exists;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// Ports of this test file: 47980..47983.
constexpr std::time_t kNow = 1768478709;  // 2026-01-15 12:05:09 UTC

class StateFileAtStart : public ::testing::Test {
 protected:
  // The names given to damaged files carry the local time of kNow, so the zone is pinned.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    makeFolders(foldersOf(tmp.path()));
  }
  std::string state() const { return tmp / "data/state.json"; }
  TempDir tmp;
};

TEST_F(StateFileAtStart, EachDamagedFileIsMovedAsideByteForByteAndNeverWritten) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* fault;
  };
  // The fault text must begin with the reason given here. A file holding only a byte order mark
  // counts as 0 bytes, because the mark is dropped before the check.
  const Case cases[] = {
      {"cut short", "{\"customers\":[{\"id\":1,\"name\":\"أحمد\"},{\"id\":2,\"na", "not JSON"},
      {"invalid", "{customers: []}", "not JSON"},
      {"empty", "", "0 bytes"},
      {"blanks only", " \r\n\t", "only blanks"},
      {"not UTF-8", "{\"name\":\"\xC3\x28\xFF\"}", "not UTF-8"},
      {"an array", "[{\"id\":1}]", "a JSON array, not an object"},
      {"a string", "\"{}\"", "a JSON string, not an object"},
      {"null", "null", "JSON null, not an object"},
      {"a number", "12", "a JSON value that is not an object"},
      {"a mark and nothing else", "\xEF\xBB\xBF", "0 bytes"},
  };
  for (const Case& c : cases) {
    writeText(state(), c.bytes);
    // No document, no keep note and no file left at the path together mean the file was moved to
    // f.movedTo, a name inside the data folder.
    StartFile f = openStateFile(state(), kNow);
    EXPECT_FALSE(f.doc) << c.what;
    EXPECT_EQ(f.fault.rfind(c.fault, 0), 0u) << c.what << ": " << f.fault;
    EXPECT_TRUE(f.keep.empty()) << c.what;
    EXPECT_FALSE(exists(state())) << c.what;
    EXPECT_EQ(readText(tmp / ("data/" + f.movedTo)), c.bytes) << c.what;

    // A save after it writes a new state file and leaves the damaged one alone.
    SaveTarget target{state(), tmp / "backups"};
    // Nothing stands at state.json any more, so a save writes a fresh file and leaves the moved
    // one alone.
    EXPECT_TRUE(saveHandedText(target, "{}", kNow).stateWritten);
    EXPECT_EQ(readText(tmp / ("data/" + f.movedTo)), c.bytes) << c.what;
    ::unlink(state().c_str());
  }
  // One name per second; later ones on the same second get a number, none is replaced.
  EXPECT_TRUE(exists(tmp / "data/state.json.damaged-20260115-120509"));
  // All ten cases use the same kNow. The first takes the bare stamp and later ones add -2 up to
  // -10, so none overwrites another.
  EXPECT_TRUE(exists(tmp / "data/state.json.damaged-20260115-120509-2"));
  EXPECT_TRUE(exists(tmp / "data/state.json.damaged-20260115-120509-10"));
}

TEST_F(StateFileAtStart, AByteOrderMarkIsSkippedAndTheFileLeftAsItIs) {
  const std::string text = "\xEF\xBB\xBF{\"customers\":[{\"id\":1},{\"id\":2}],\"next\":3}";
  writeText(state(), text);
  StartFile f = openStateFile(state(), kNow);
  ASSERT_TRUE(f.doc);
  // The document leaves out the three mark bytes while the file on disk keeps them.
  EXPECT_EQ(*f.doc, text.substr(3));
  EXPECT_TRUE(f.fault.empty());
  // Only the customers array is counted; the number under next is not a collection.
  EXPECT_EQ((RecordCounts{{"customers", 2}}), f.counts);
  EXPECT_EQ(readText(state()), text);
}

TEST_F(StateFileAtStart, AStateFileOfManyMegabytesIsReadByteForByte) {
  // Read into one buffer that is advised onto 2 MB pages: every byte lands, none is lost at a
  // page's edge, and the mark in front is dropped from the large text as from a small one.
  std::string doc = "{\"customers\":[";
  for (int i = 1; i <= 70000; ++i)
    doc += (i > 1 ? "," : "") +
           ("{\"id\":" + std::to_string(i) + ",\"name\":\"عميل " + std::to_string(i * 7919) +
            "\",\"note\":\"" + std::string(static_cast<size_t>(i % 61), 'x') + "\"}");
  doc += "],\"next\":70001}";
  // Over 5 MB, so the read spans several 2 MB pages.
  ASSERT_GT(doc.size(), 5u << 20);
  writeText(state(), "\xEF\xBB\xBF" + doc);
  StartFile f = openStateFile(state(), kNow);
  ASSERT_TRUE(f.doc);
  EXPECT_TRUE(*f.doc == doc) << "read " << f.doc->size() << " bytes of " << doc.size();
  EXPECT_EQ((RecordCounts{{"customers", 70000}}), f.counts);
}

TEST_F(StateFileAtStart, AMissingFileIsNoFault) {
  StartFile f = openStateFile(state(), kNow);
  EXPECT_FALSE(f.doc);
  // A missing file is a first start: no document, and no fault, keep note or move.
  EXPECT_TRUE(f.fault.empty() && f.keep.empty() && f.movedTo.empty());
}

TEST_F(StateFileAtStart, AFileThatCannotBeReadStaysAndIsNotReplaced) {
  ASSERT_EQ(::mkdir(state().c_str(), 0755), 0);  // reading a folder fails
  StartFile f = openStateFile(state(), kNow);
  EXPECT_FALSE(f.doc);
  EXPECT_NE(f.fault.find("could not be read"), std::string::npos) << f.fault;
  // A file that could not be read is left in place, and keep is filled so it is never replaced.
  EXPECT_FALSE(f.keep.empty());
  EXPECT_TRUE(exists(state()));
}

TEST_F(StateFileAtStart, ADamagedFileThatCannotBeMovedStaysAndIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  // Mounts a 64 KiB tmpfs over the data folder so it can be switched to read-only.
  testing::SmallDisk disk(tmp / "data", 64 * 1024);
  if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here";
  writeText(state(), "{\"customers\":[{\"id\":1");
  // The folder is read-only during open, so the move aside fails and its reason appears in keep.
  ASSERT_TRUE(disk.readOnly(true));
  StartFile f = openStateFile(state(), kNow);
  EXPECT_TRUE(f.movedTo.empty());
  EXPECT_NE(f.keep.find("could not be moved aside (Read-only file system)"), std::string::npos) << f.keep;
  ASSERT_TRUE(disk.readOnly(false));
  // The keeper finds it the same way and never replaces it while the program runs.
  DocKeeper keeper({state(), tmp / "backups"}, EventLog(tmp / "logs"), KeepOptions{64, {}, false});
  ASSERT_TRUE(disk.readOnly(true));
  // open runs with the folder read-only again, so the keeper meets the same failure as
  // openStateFile.
  keeper.open(kNow);
  ASSERT_TRUE(disk.readOnly(false));
  EXPECT_FALSE(keeper.opened().keep.empty());
  // While keep is set the handed text is refused for state.json, but the day copy still receives
  // it.
  HandOver h = keeper.hand("{\"customers\":[]}", kNow);
  EXPECT_FALSE(h.ok);
  EXPECT_NE(h.error.find("state.json is kept as it is"), std::string::npos) << h.error;
  EXPECT_EQ(readText(state()), "{\"customers\":[{\"id\":1");
  EXPECT_EQ(readText(tmp / "backups/state-2026-01-15.json"), "{\"customers\":[]}");  // the edit is kept there
}

TEST(DayCopies, OnlyTheDayCopyNamesAreTaken) {
  for (const char* name : {"state-2026-01-15.json", "state-0000-00-00.json"})
    EXPECT_TRUE(isDayCopyName(name));
  for (const char* name : {"", "state-2026-01-15.json.tmp", "state-2026-1-15.json", "../data/state.json",
                           "state-2026-01-15.jsonx", "xstate-2026-01-15.json", "state-2026-01-1/.json",
                           "state-2026-01-15.JSON", "state.json"})
    EXPECT_FALSE(isDayCopyName(name)) << name;
}

TEST(DayCopies, TheNewestReadableCopyWithRecordsIsOffered) {
  TempDir tmp;
  writeText(tmp / "state-2026-01-12.json", "{\"customers\":[{\"id\":1}]}");
  writeText(tmp / "state-2026-01-13.json", "\xEF\xBB\xBF{\"customers\":[{\"id\":1}],\"items\":[{},{}]}");
  writeText(tmp / "state-2026-01-14.json", "{\"customers\":[{\"id\":1},");  // cut short
  writeText(tmp / "state-2026-01-15.json", "{\"customers\":[]}");           // holds nothing
  writeText(tmp / "state-2026-01-16.json.tmp", "{\"customers\":[{}]}");
  writeText(tmp / "state-2099-01-01.txt", "{\"customers\":[{}]}");
  // The .tmp and .txt files are not day copy names. The newest real copy holds no records and the
  // next one does not parse, so the one before is offered, its mark skipped.
  auto copy = newestDayCopy(tmp.path());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "state-2026-01-13.json");
  // records counts every element across collections: one customer and two items.
  EXPECT_EQ(copy->records, 3u);
  // A missing folder offers no copy.
  EXPECT_FALSE(newestDayCopy(tmp / "none"));
}

// --- the start sequence with a damaged state file ------------------------------------------------

std::string logText(const std::string& root) { return readText(root + "/logs/app.log"); }

TEST(DamagedStart, ThePageIsToldAndCanFetchOnlyDayCopies) {
  TempDir tmp;
  makeFolders(foldersOf(tmp.path()));
  const std::string damaged = "{\"customers\":[{\"id\":1,\"name\":\"x\"},{\"id\":2";
  writeText(tmp / "data/state.json", damaged);
  writeText(tmp / "backups/state-2026-01-14.json", "{\"customers\":[{\"id\":1}],\"next\":2}");
  writeText(tmp / "data/secret.json", "{\"secret\":1}");
  const int port = 47980;
  auto run = startServing({tmp.path(), port, port, "", false});
  ASSERT_TRUE(run);

  // The start page waits for the state file to be read (on a thread of its own).
  httplib::Client cli("127.0.0.1", port);
  auto page = cli.Get("/");
  ASSERT_TRUE(page);
  std::string log = logText(tmp.path());
  // The log line gives the reason and then, after "; moved to ", the new file name up to the end
  // of the line.
  size_t at = log.find(" STATE-DAMAGED state.json not JSON (");
  ASSERT_NE(at, std::string::npos) << log;
  size_t moved = log.find("; moved to state.json.damaged-", at);
  ASSERT_NE(moved, std::string::npos) << log;
  // moved + 11 skips the 11 characters of "; moved to ", leaving the name.
  std::string name = log.substr(moved + 11, log.find('\n', moved) - moved - 11);
  EXPECT_EQ(readText(tmp / ("data/" + name)), damaged);
  EXPECT_FALSE(exists(tmp / "data/state.json"));

  // The page gets a DAMAGED object naming the day copy on offer, the moved file and the reason.
  EXPECT_NE(page->body.find("var DAMAGED = {\"copy\":{\"name\":\"state-2026-01-14.json\",\"records\":1},"
                            "\"file\":\"" +
                            name + "\",\"reason\":\"not JSON ("),
            std::string::npos)
      << page->body.substr(0, 3000);

  auto copy = cli.Get("/__kest/backups/state-2026-01-14.json");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->status, 200);
  EXPECT_EQ(copy->body, "{\"customers\":[{\"id\":1}],\"next\":2}");
  EXPECT_EQ(copy->get_header_value("Content-Type"), "application/json; charset=utf-8");
  // Only existing day copy names are served. A missing day, any path climbing out (percent-encoded
  // too), a trailing slash or the bare folder get 404 and reveal no other file.
  for (const char* path :
       {"/__kest/backups/state-2026-01-15.json", "/__kest/backups/../data/secret.json",
        "/__kest/backups/..%2fdata%2fsecret.json", "/__kest/backups/%2e%2e/data/state.json",
        "/__kest/backups/state-2026-01-14.json/", "/__kest/backups/", "/__kest/backups"}) {
    auto r = cli.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body.find("secret"), std::string::npos) << path;
  }
}

TEST(DamagedStart, AGoodStartTellsThePageNothing) {
  TempDir tmp;
  makeFolders(foldersOf(tmp.path()));
  writeText(tmp / "data/state.json", "{\"customers\":[]}");
  const int port = 47981;
  auto run = startServing({tmp.path(), port, port, "", false});
  ASSERT_TRUE(run);
  auto page = httplib::Client("127.0.0.1", port).Get("/");
  ASSERT_TRUE(page);
  // After a good start DAMAGED is null and no STATE-DAMAGED line is logged.
  EXPECT_NE(page->body.find("var DAMAGED = null;"), std::string::npos);
  EXPECT_EQ(logText(tmp.path()).find("STATE-DAMAGED"), std::string::npos);
}

// --- the start page's content security policy ---------------------------------------------------

TEST(Sha256, KnownDigests) {
  struct Case {
    std::string in;
    const char* b64;
  };
  const Case cases[] = {
      {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
      {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
      {std::string(1000000, 'a'), "zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA="},
      {std::string(55, 'x'), nullptr},  // the padding edges: checked against each other below
      {std::string(56, 'x'), nullptr},
      {std::string(64, 'x'), nullptr},
  };
  // Digests are compared in base64. The 55, 56 and 64 byte inputs sit at the block padding edges:
  // 55 bytes plus the 0x80 byte and the 8-byte length fill exactly one 64-byte block.
  for (const Case& c : cases) {
    auto d = sha256(c.in);
    if (c.b64) {
      EXPECT_EQ(base64(d.data(), d.size()), c.b64) << c.in.size();
    }
  }
  EXPECT_NE(sha256(std::string(55, 'x')), sha256(std::string(56, 'x')));
  // Two and one input bytes leave one and two "=" characters of padding.
  EXPECT_EQ(base64(reinterpret_cast<const uint8_t*>("ab"), 2), "YWI=");
  EXPECT_EQ(base64(reinterpret_cast<const uint8_t*>("a"), 1), "YQ==");
}

TEST(ContentPolicy, AllowsTheInlineScriptsOfThePageByHashAndNoOtherAddress) {
  std::string page =
      "<html><head><script>one()</script><script src=\"./a.js\"></script>"
      "<script type=\"application/json\" id=\"fa-desk-doc\">\"{}\"</script>"
      "<script type=\"module\" crossorigin src=\"./m.js\"></script><script "
      "id=\"x\">two()</script></head></html>";
  // Only inline scripts with no src that are not JSON data blocks are hashed into script-src, in
  // page order.
  std::string csp = contentPolicy(page);
  auto hash = [](std::string_view s) {
    auto d = sha256(s);
    // Builds the source expression CSP expects, quoted, with the sha256- prefix and the base64
    // digest.
    return "'sha256-" + base64(d.data(), d.size()) + "'";
  };
  EXPECT_NE(csp.find("script-src 'self' " + hash("one()") + " " + hash("two()") + ";"), std::string::npos)
      << csp;
  EXPECT_EQ(csp.find(hash("\"{}\"")), std::string::npos) << "a data block needs no hash";
  EXPECT_EQ(csp.find("unsafe-eval"), std::string::npos);
  EXPECT_NE(csp.find("img-src 'self' data: blob:;"), std::string::npos);
  EXPECT_NE(csp.find("default-src 'self';"), std::string::npos);
  // Requests may reach a factory server the owner set on the device (its address is known only to
  // the page); pictures, fonts, frames and scripts stay the program's own.
  EXPECT_NE(csp.find("connect-src 'self' data: blob: http: https:;"), std::string::npos) << csp;
  size_t connect = csp.find("connect-src");
  // Removes the connect-src directive up to its semicolon, so no other directive may name http or
  // https.
  std::string others = csp.substr(0, connect) + csp.substr(csp.find(';', connect));
  EXPECT_EQ(others.find("http"), std::string::npos) << others;
  EXPECT_EQ(csp.find('*'), std::string::npos);
}

TEST(ContentPolicy, TheStartPageIsServedWithIt) {
  TempDir tmp;
  makeFolders(foldersOf(tmp.path()));
  writeText(tmp / "data/state.json", "{\"a\":\"</script>\"}");
  const int port = 47982;
  auto run = startServing({tmp.path(), port, port, "", false});
  ASSERT_TRUE(run);
  httplib::Client cli("127.0.0.1", port);
  auto page = cli.Get("/");
  ASSERT_TRUE(page);
  // The header must equal the policy computed from the very body that was served.
  EXPECT_EQ(page->get_header_value("Content-Security-Policy"), contentPolicy(page->body));
  // The inline scripts are hashed.
  size_t hashes = 0;
  std::string csp = page->get_header_value("Content-Security-Policy");
  // Counts each "'sha256-" in the header, one per hashed inline script.
  for (size_t at = csp.find("'sha256-"); at != std::string::npos; at = csp.find("'sha256-", at + 1)) ++hashes;
  EXPECT_GE(hashes, 2u);  // the start-up script and the configuration script
}

}  // namespace
}  // namespace kest
