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

// FNV-1a, 64 bits: names a state file's content in the journal.
std::uint64_t contentHash(std::string_view text);

// True when the text starts like a change set.
bool isChangeSet(std::string_view text);
// The generation a change set (valid JSON) was made against: its "base".
bool changeSetBase(std::string_view change, std::uint64_t* base);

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
  static Entry makeEntry(std::string_view key, std::string_view value, bool compact, bool inBase);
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
  std::vector<Entry> entries_;
};

}  // namespace kest
