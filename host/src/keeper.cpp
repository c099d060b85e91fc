#include "keeper.hpp"

#include <fcntl.h>
#include <simdjson.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "journal.hpp"
#include "json.hpp"
#include "memory.hpp"
#include "paths.hpp"
#include "statefile.hpp"

namespace kest {

namespace {

std::string dirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void syncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

DocKeeper::DocKeeper(SaveTarget target, EventLog log, KeepOptions opt, StageHook stage)
    : target_(std::move(target)), log_(std::move(log)), opt_(opt), stage_(std::move(stage)) {
  // Generations start somewhere new in each run, so a page left from another run never matches.
  gen_ = (static_cast<std::uint64_t>(std::time(nullptr)) * 7919u + static_cast<std::uint64_t>(::getpid())) &
         0xffffffffu;
}

DocKeeper::~DocKeeper() { close(); }

void DocKeeper::openInBackground(std::time_t now) {
  {
    std::lock_guard<std::mutex> hold(gate_);
    opening_ = true;
  }
  opener_ = std::thread([this, now] {
    open(now);
    {
      std::lock_guard<std::mutex> hold(gate_);
      opening_ = false;
    }
    gateCv_.notify_all();
    if (stage_) stage_("state-ready");
  });
}

void DocKeeper::waitOpen() const {
  std::unique_lock<std::mutex> hold(gate_);
  gateCv_.wait(hold, [this] { return !opening_; });
}

const StartFile& DocKeeper::opened() const {
  waitOpen();
  return opened_;
}

bool DocKeeper::restartJournal(std::uint64_t base, std::string* error) {
  ::unlink((journalPath() + ".new").c_str());
  journalOk_ = writeDurably(journalPath(), journalHeader(base), false, error);
  journaled_.clear();
  return journalOk_;
}

void DocKeeper::open(std::time_t now) {
  {
    std::scoped_lock hold(files_, mu_);
    opened_ = openStateFile(target_.stateFile, now);
    std::optional<std::string> text = std::move(opened_.doc);
    opened_.doc.reset();
    if (!opened_.fault.empty()) {
      std::string what = "STATE-DAMAGED state.json " + opened_.fault;
      if (!opened_.movedTo.empty())
        what += "; moved to " + opened_.movedTo;
      else
        what += "; left in place, not to be replaced: " + opened_.keep;
      log_.write(what);
    }
    std::uint64_t base = text ? contentHash(*text) : 0;
    if (text && store_.load(std::move(*text))) {
      text.reset();
      // The journal that follows the state file on disk: the current one, or the one a compaction
      // had written before it was cut short.
      JournalRead j = readJournal(journalPath());
      if (!j.present || j.base != base) {
        JournalRead n = readJournal(journalPath() + ".new");
        if (n.present && n.base == base) j = std::move(n);
      }
      if (j.present && j.base == base) {
        size_t applied = 0;
        for (const std::string& item : j.items) {
          std::string why;
          if (!isValidJson(item) || !store_.apply(item, &why)) {
            log_.write("JOURNAL-ERR change " + std::to_string(applied + 1) + " not applied: " + why);
            break;
          }
          ++applied;
        }
        if (j.tornBytes)
          log_.write("JOURNAL-TORN " + journalPath() + ": " + std::to_string(j.tornBytes) +
                     " bytes at the end ignored");
        if (applied) {
          DocText doc = store_.snapshot();
          std::string error;
          if (writeDurably(target_.stateFile, doc, false, &error)) {
            base = doc.hash();
            log_.write("JOURNAL " + std::to_string(applied) + " changes folded into state.json");
          } else {
            log_.write("FS-ERR " + error);
          }
          // The day's copy starts from the folded document when there is none yet.
          std::string copy = joinPath(target_.backupsDir, dayCopyName(now));
          writeDurably(copy, doc, true, nullptr);
          // When the fold could not be written, the journal stays for the next start.
          if (error.empty())
            restartJournal(base, nullptr);
          else
            journalOk_ = false;
        } else {
          restartJournal(base, nullptr);
        }
      } else {
        restartJournal(base, nullptr);
      }
    }
  }
  returnFreedMemory();  // what reading the state file and folding its journal in left behind
  if (opt_.background && !thread_.joinable()) thread_ = std::thread([this] { run(); });
}

std::optional<std::pair<std::string, std::uint64_t>> DocKeeper::current() const {
  auto doc = snapshot();
  if (!doc) return std::nullopt;
  return std::make_pair(doc->first.text(), doc->second);
}

std::optional<std::pair<DocText, std::uint64_t>> DocKeeper::snapshot() const {
  waitOpen();
  std::lock_guard<std::mutex> hold(mu_);
  if (store_.empty()) return std::nullopt;
  return std::make_pair(store_.snapshot(), gen_);
}

bool DocKeeper::hasDocument() const {
  waitOpen();
  std::lock_guard<std::mutex> hold(mu_);
  return !store_.empty();
}

HandOver DocKeeper::hand(std::string_view text, std::time_t now) {
  waitOpen();
  HandOver r = isChangeSet(text) ? handChange(text) : handWhole(text, now);
  return r;
}

RecordCounts DocKeeper::keptCounts() const {
  RecordCounts c;
  for (auto& [key, n] : store_.counts()) c[key] = n;
  return c;
}

void DocKeeper::report(const HandOver& r, bool refused) {
  std::lock_guard<std::mutex> hold(mu_);
  if (r.ok) {
    lastLogged_.clear();
    return;
  }
  std::string line = (refused ? "SAVE-REFUSED " : "FS-ERR ") + r.error;
  if (line != lastLogged_) log_.write(line);
  lastLogged_ = line;
}

namespace {

// The top-level keys a change set changes or removes: its "set" and "coll" members, and the kept
// keys it no longer lists.
bool touchesAll(std::string_view change, const RecordCounts& kept) {
  simdjson::dom::parser p;
  simdjson::dom::element root;
  if (p.parse(change.data(), change.size()).get(root) != simdjson::SUCCESS) return true;
  std::vector<std::string> listed;
  simdjson::dom::array keys;
  if (root["keys"].get_array().get(keys) == simdjson::SUCCESS)
    for (auto k : keys) {
      std::string_view name;
      if (k.get_string().get(name) == simdjson::SUCCESS) listed.emplace_back(name);
    }
  for (const auto& [key, n] : kept) {
    if (n == 0) continue;
    bool touched = std::find(listed.begin(), listed.end(), key) == listed.end();
    for (const char* part : {"set", "coll"}) {
      simdjson::dom::element e;
      if (root[part][key].get(e) == simdjson::SUCCESS) touched = true;
    }
    if (!touched) return false;
  }
  return true;
}

}  // namespace

HandOver DocKeeper::handChange(std::string_view text) {
  HandOver r;
  {
    r.change = true;
    std::uint64_t base = 0;
    if (!isValidJson(text) || !changeSetBase(text, &base)) {
      r.error = "not a change set";
      return r;
    }
    std::unique_lock<std::mutex> hold(mu_);
    r.gen = gen_;
    if (store_.empty() || base != gen_) {
      r.error = "stale change set";
      return r;
    }
    if (!journalOk_) {
      r.error = "no journal";
      return r;
    }
    // A change that touches every collection holding records is tried on a copy first: it must not
    // leave fewer records in all of them (it would be a whole replacement, handed over whole).
    RecordCounts before = keptCounts();
    if (touchesAll(text, before)) {
      DocStore trial = store_;
      if (!trial.apply(text, &r.error)) return r;
      RecordCounts after;
      for (auto& [key, n] : trial.counts()) after[key] = n;
      if (lostEverywhere(before, after)) {
        r.error = "the change leaves fewer records in every collection than state.json";
        hold.unlock();
        report(r, true);
        return r;
      }
      store_ = std::move(trial);
    } else if (!store_.apply(text, &r.error)) {
      return r;
    }
    std::string entry = journalEntry(text);
    std::string error;
    if (!appendJournal(journalPath(), entry, &error)) {
      // The journal cannot take it: the document is written whole instead, or the page is told.
      log_.write("FS-ERR " + error);
      journalOk_ = false;
      hold.unlock();
      std::scoped_lock both(files_, mu_);
      DocText doc = store_.snapshot();
      if (!writeDurably(target_.stateFile, doc, false, &r.error)) {
        log_.write("FS-ERR " + r.error);
        ++gen_;  // the page's copy no longer matches what is on disk: it must hand the whole
        r.gen = gen_;
        return r;
      }
      restartJournal(doc.hash(), nullptr);
      r.ok = true;
      r.gen = ++gen_;
      return r;
    }
    if (compacting_ && !appendJournal(journalPath() + ".new", entry, &error)) {
      // A compaction is writing the state file: its journal must hold every change after its
      // snapshot, or the change is not durable. The page hands the whole document instead.
      log_.write("FS-ERR " + error);
      journalOk_ = false;
      r.error = error;
      r.gen = ++gen_;
      return r;
    }
    journaled_.push_back(std::move(entry));
    lastChange_ = std::chrono::steady_clock::now();
    r.ok = true;
    r.gen = ++gen_;
    hold.unlock();
    wake_.notify_all();
    return r;
  }
}

HandOver DocKeeper::handWhole(std::string_view text, std::time_t now) {
  HandOver r;
  bool refused = false;
  {
    std::scoped_lock both(files_, mu_);
    std::string inner;
    std::optional<Handed> handed = handedDocument(text, inner);
    RecordCounts counts;
    std::string fault = handed ? documentFault(handed->doc, &counts) : "not JSON";
    r.gen = gen_;
    if (!fault.empty()) {
      r.error = "the document is " + fault;
      refused = true;
    } else if (!handed->replace && lostEverywhere(keptCounts(), counts)) {
      r.error = "the document has fewer records in every collection than state.json";
      refused = true;
    } else if (!opened_.keep.empty()) {
      r.error = "state.json is kept as it is: " + opened_.keep;
      // The edit is not lost: today's copy takes it when there is none yet.
      std::string copy = joinPath(target_.backupsDir, dayCopyName(now));
      if (::access(copy.c_str(), F_OK) != 0) writeDurably(copy, handed->doc, true, nullptr);
    } else {
      SaveResult s = saveDocumentText(target_, handed->doc, now);
      r.error = s.error;
      r.ok = s.stateWritten;
      if (s.stateWritten) {
        if (!store_.load(std::string(handed->doc))) store_.clear();
        restartJournal(contentHash(handed->doc), nullptr);
      }
      r.gen = ++gen_;
    }
  }
  if (r.ok && !r.error.empty()) {
    // Saved; only the day's copy failed. Logged, and the page is told it is saved.
    HandOver copyFailed = r;
    copyFailed.ok = false;
    report(copyFailed, false);
    std::lock_guard<std::mutex> hold(mu_);
    lastLogged_.clear();
  } else {
    report(r, refused);
  }
  return r;
}

bool DocKeeper::compact(std::time_t now) {
  waitOpen();
  std::lock_guard<std::mutex> file(files_);
  std::optional<DocText> doc;  // written in pieces: the text is never made whole
  size_t taken = 0;
  std::string newJournal = journalPath() + ".new";
  std::string error;
  {
    std::lock_guard<std::mutex> hold(mu_);
    if (journaled_.empty() || store_.empty()) return true;
    doc = store_.snapshot();
    taken = journaled_.size();
    // Without the new journal the state file is not replaced: the current journal still holds
    // every change.
    if (!writeDurably(newJournal, journalHeader(doc->hash()), false, &error)) {
      log_.write("FS-ERR " + error);
      return false;
    }
    compacting_ = true;
  }
  bool written = writeDurably(target_.stateFile, *doc, false, &error);
  if (!written) log_.write("FS-ERR " + error);
  std::string copy = joinPath(target_.backupsDir, dayCopyName(now));
  if (written && ::access(copy.c_str(), F_OK) != 0) writeDurably(copy, *doc, true, nullptr);
  std::lock_guard<std::mutex> hold(mu_);
  compacting_ = false;
  if (!written) {
    ::unlink(newJournal.c_str());
    return false;
  }
  if (::rename(newJournal.c_str(), journalPath().c_str()) != 0) {
    // The new journal names the state file and stays for the next start; later changes are
    // refused until a whole document starts a fresh journal.
    log_.write("FS-ERR rename " + newJournal + ": " + std::strerror(errno));
    journalOk_ = false;
    return false;
  }
  syncDir(dirOf(journalPath()));
  journaled_.erase(journaled_.begin(), journaled_.begin() + static_cast<std::ptrdiff_t>(taken));
  return true;
}

void DocKeeper::run() {
  std::unique_lock<std::mutex> hold(mu_);
  while (!stopping_) {
    if (journaled_.empty()) {
      wake_.wait(hold);
      continue;
    }
    auto due = lastChange_ + opt_.compactAfter;
    if (journaled_.size() < opt_.compactEvery && std::chrono::steady_clock::now() < due) {
      wake_.wait_until(hold, due);
      continue;
    }
    hold.unlock();
    compact(std::time(nullptr));
    returnFreedMemory();  // the document's text, written
    hold.lock();
  }
}

void DocKeeper::close() {
  waitOpen();
  if (opener_.joinable()) opener_.join();
  {
    std::lock_guard<std::mutex> hold(mu_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  compact(std::time(nullptr));
}

}  // namespace kest
