// The journal beside the state file: the change sets acknowledged since state.json was last written
// whole, so that a change is durable after a small append instead of a rewrite of the whole file.
//
// File format (text):
//   kest-journal 1 <hash of the state file it follows, 16 hex digits>\n
//   then per change set: <length> <hash of the change set, 16 hex digits>\n<change set>\n
// A journal whose header names another state file than the one on disk is stale (its changes are in
// that file already). An entry whose length runs past the end or whose hash does not match is a torn
// tail: it and everything after it are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kest {

struct JournalRead {
  bool present = false;            // the file exists and has a header
  std::uint64_t base = 0;          // the state file's hash its header names
  std::vector<std::string> items;  // the complete entries, in order
  size_t tornBytes = 0;            // bytes after the last complete entry
};

std::string journalHeader(std::uint64_t base);
std::string journalEntry(std::string_view change);

JournalRead readJournal(const std::string& path);

// Appends one entry and flushes it to disk; false (and the reason in *error) on any failure.
bool appendJournal(const std::string& path, std::string_view entry, std::string* error);

}  // namespace kest
