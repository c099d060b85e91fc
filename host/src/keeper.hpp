// The document keeper: holds the business document between saves (DocStore), takes the page's
// hand-overs (whole documents and change sets), and keeps state.json, its journal and the day's copy.
//
// A change set is acknowledged once it is applied in memory and appended to the journal
// (data/state.journal) and flushed to disk: a few kilobytes instead of the whole file. state.json is
// rewritten whole from memory on a thread of its own ("compaction") a little after the last change,
// after every `compactEvery` changes and at close. A compaction writes the new journal first, under
// state.journal.new, naming the state file it will write; then the state file; then renames the new
// journal into place. At any moment one of the two journals names the state file on disk, so the next
// start (open) folds exactly the missing changes in before anything is served.
//
// A whole document is written to state.json at once, as before, and starts a fresh journal.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "docstore.hpp"
#include "eventlog.hpp"
#include "save.hpp"
#include "statefile.hpp"

namespace kest {

struct KeepOptions {
  size_t compactEvery = 64;
  std::chrono::milliseconds compactAfter{3000};
  bool background = true;  // false: compaction only through compact() and close() (tests)
};

// Told of a step of the start by name (the benchmark's probe times them).
using StageHook = std::function<void(std::string_view)>;

struct HandOver {
  bool ok = false;        // saved durably: the page may count on it
  bool change = false;    // it was a change set
  std::uint64_t gen = 0;  // the document's generation after it
  std::string error;
};

class DocKeeper {
 public:
  // `stage` is told "state-ready" once an opening in the background is done (the document, its
  // journal folded in, is served from then on).
  DocKeeper(SaveTarget target, EventLog log, KeepOptions opt = {}, StageHook stage = {});
  ~DocKeeper();
  DocKeeper(const DocKeeper&) = delete;
  DocKeeper& operator=(const DocKeeper&) = delete;

  // Reads state.json when it is a business document and folds in its journal (writing state.json
  // and a fresh journal when it held changes). A torn tail is ignored and logged. A damaged state
  // file is moved aside (see openStateFile) and logged "STATE-DAMAGED ..."; one that cannot be read
  // or moved is never replaced. Starts the compaction thread.
  void open(std::time_t now);
  // open() on a thread of its own, so that the program can serve (and its window start) while a
  // large document is read. Until it is done, every call below waits for it.
  void openInBackground(std::time_t now);
  // What open() found in state.json (the document itself moved into the keeper).
  const StartFile& opened() const;

  // The current document, compact, with its generation; nothing when there is no document.
  std::optional<std::pair<std::string, std::uint64_t>> current() const;
  // The same as a snapshot, to be read in pieces (the answer of the start document's route): the
  // text is never made whole, and changes after this call do not reach it.
  std::optional<std::pair<DocText, std::uint64_t>> snapshot() const;
  bool hasDocument() const;

  // One hand-over from the page: a change set ({"kestChange":1,"base":<generation>,...}, refused
  // unless its base is the current generation) or a whole document (see handedDocument). Refused:
  // anything that is not a JSON object, and a document or change with fewer records than the one
  // kept in every collection (see lostEverywhere) unless handed over as [doc, "replace"]. A failed
  // write is logged "FS-ERR <reason>", a refusal "SAVE-REFUSED <reason>", each distinct failure
  // once until a hand-over succeeds.
  HandOver hand(std::string_view text, std::time_t now);

  // Writes state.json from memory now when changes wait in the journal.
  bool compact(std::time_t now);
  // Compacts and stops the thread.
  void close();

  std::string journalPath() const {
    return target_.stateFile.substr(0, target_.stateFile.size() - 5) + ".journal";
  }

 private:
  bool restartJournal(std::uint64_t base, std::string* error);
  HandOver handChange(std::string_view text);
  HandOver handWhole(std::string_view text, std::time_t now);
  RecordCounts keptCounts() const;  // under mu_
  void report(const HandOver& r, bool refused);
  void run();

  const SaveTarget target_;
  const EventLog log_;
  const KeepOptions opt_;
  const StageHook stage_;

  std::mutex files_;       // state.json and the journal's replacement: one writer at a time
  mutable std::mutex mu_;  // everything below
  std::condition_variable wake_;
  DocStore store_;
  std::uint64_t gen_ = 0;
  std::vector<std::string> journaled_;  // entries in the journal since its base
  bool journalOk_ = false;              // the journal file exists with a header for the state file
  bool compacting_ = false;             // state.journal.new is being kept too
  std::chrono::steady_clock::time_point lastChange_{};
  bool stopping_ = false;
  std::thread thread_;
  StartFile opened_;
  std::string lastLogged_;  // the failure last logged (under mu_)

  void waitOpen() const;     // returns once no openInBackground() is under way
  mutable std::mutex gate_;  // opening_
  mutable std::condition_variable gateCv_;
  bool opening_ = false;
  std::thread opener_;
};

}  // namespace kest
