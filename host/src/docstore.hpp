// The business document as the host keeps it between saves: compact, and cheap to change by a
// change set from the page.
//
// Each top-level key keeps its value's JSON text; a record collection (a list of objects that all
// have a numeric "id", none twice) keeps one text per record in order, with an index by id. That
// costs about the document's own size, where a parsed tree would cost many times it. text() writes
// the document in the compact form a page's JSON.stringify gives (no whitespace outside strings,
// keys in their order), so a state file written from the store has the bytes a whole-document save
// of the same document has.
//
// A change set (what the page hands over instead of the whole document):
//   {"kestChange":1,"base":"<generation>","keys":[...],"set":{...},"coll":{"k":{"put":[...],"del":[...],"order":[...]}}}
//   keys   the document's top-level keys in their new order; a key not listed is removed
//   set    keys whose whole value changed
//   coll   record collections: records added or changed (put, whole; added ones go to the end),
//          ids removed (del), and the full id order when it is not the one put/del give in place
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kest {

// Appends v (valid JSON) to out without the whitespace outside strings.
void appendCompact(std::string& out, std::string_view v);

// FNV-1a, 64 bits: names a state file's content in the journal. Continued over pieces by handing
// the hash of the text so far as `h`.
inline constexpr std::uint64_t kHashStart = 1469598103934665603ull;
std::uint64_t contentHash(std::string_view text, std::uint64_t h = kHashStart);

// True when the text starts like a change set.
bool isChangeSet(std::string_view text);
// The generation a change set (valid JSON) was made against: its "base".
bool changeSetBase(std::string_view change, std::uint64_t* base);

class DocText;

class DocStore {
 public:
  // Takes a whole document (valid JSON); false (and nothing kept) when it is not an object. The
  // store keeps the text it is given and points into it: a compact document is held once, with
  // no copy per record.
  bool load(std::string text);
  void clear();
  bool empty() const { return !loaded_; }

  // Applies a change set (valid JSON). On any mismatch (not a change set, a change of a collection
  // the store does not hold as records, a listed key that is neither kept nor set) the store stays
  // as it was and the reason is in *error.
  bool apply(std::string_view change, std::string* error);

  // The whole document, compact.
  std::string text() const;
  // The document as it is now, to be written out in pieces (a file, an answer) while the store
  // goes on changing. It costs a list of pointers, not a copy of the text.
  DocText snapshot() const;
  // Records per collection (lists of records only), for the guard against shrinking saves.
  std::vector<std::pair<std::string, size_t>> counts() const;

 private:
  // A JSON text: a view into the loaded document, or into its own string when it came later or
  // had to be made compact. Copies of the store share the texts (they never change).
  struct Text {
    std::string_view v;
    std::shared_ptr<const std::string> own;
  };
  static Text owned(std::string s);
  struct Entry {
    std::string key;  // the key as JSON text, with its quotes
    bool records = false;
    Text raw;  // the value, when not records
    std::vector<double> ids;
    std::vector<Text> texts;
    std::unordered_map<double, size_t> at;
  };
  // Entries are shared with copies of the store and with snapshots; one is copied before it is
  // changed while anything else holds it.
  using EntryPtr = std::shared_ptr<Entry>;
  Entry& mine(size_t i);
  static EntryPtr makeEntry(std::string_view key, std::string_view value, bool compact, bool inBase);
  static bool toRecords(Entry& e);
  struct CollOps {
    std::vector<std::pair<double, std::string_view>> puts;
    std::vector<double> dels, order;
    bool hasOrder = false;
  };
  static bool readColl(std::string_view change, CollOps& ops);
  static void applyColl(Entry& e, const CollOps& ops);

  std::shared_ptr<const std::string> base_;  // the loaded document, which views point into
  bool loaded_ = false;
  std::vector<EntryPtr> entries_;
  friend class DocText;
};

// A moment of a DocStore, read in pieces: the compact text of the document, byte for byte what
// DocStore::text() gave at that moment, without ever being made whole. It keeps alive every text
// it points into.
class DocText {
 public:
  size_t size() const;
  std::uint64_t hash() const;  // contentHash of the whole text
  std::string text() const;

  // Reads the text in order, in pieces of about `chunk` bytes; a value longer than that comes on
  // its own, as a view into the store's text (no copy).
  class Reader {
   public:
    Reader(const DocText& doc, size_t chunk);
    // The next piece; empty at the end. Valid until the next call.
    std::string_view next();

   private:
    std::string_view part();  // the next separator, key or value; empty at the end
    const DocText& doc_;
    size_t chunk_;
    std::string buf_;
    std::string_view held_;  // a long value read before it was its turn
    size_t e_ = 0, r_ = 0;
    int stage_ = 0;
  };

 private:
  friend class DocStore;
  std::shared_ptr<const std::string> base_;
  std::vector<std::shared_ptr<const DocStore::Entry>> entries_;
};

}  // namespace kest
