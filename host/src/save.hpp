// The save handler: keeps data/state.json and one copy per day in backups/.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "docstore.hpp"

namespace kest {

struct SaveTarget {
  std::string stateFile;   // .../data/state.json
  std::string backupsDir;  // .../backups
};

// What one hand-over did; the page is answered "ok" whatever it says.
struct SaveResult {
  bool valid = false;         // the handed document was valid JSON
  bool stateWritten = false;  // state.json now holds it
  bool copyWritten = false;   // the day's copy was created by this call
  std::string error;          // the first failure, for the benchmark and tests
};

// "state-YYYY-MM-DD.json" for the local date of t.
std::string dayCopyName(std::time_t t);

// Writes data to tmpPath, flushes it to disk, renames it onto finalPath and flushes the folder.
// With noReplace, an existing finalPath is kept and the call fails. A failure before the rename
// leaves finalPath untouched; a failed rename leaves the complete temporary file behind.
bool writeDurably(const std::string& finalPath, std::string_view data, bool noReplace, std::string* error);
// The same for a document held in pieces: the file gets its compact text, written a piece at a
// time (never made whole in memory).
bool writeDurably(const std::string& finalPath, const DocText& doc, bool noReplace, std::string* error);

// Handles one hand-over: the document (see handedDocument) is written to the state file and, when
// today's copy does not exist yet, to the copy. Both writes are durable and independent.
SaveResult saveHandedText(const SaveTarget& target, std::string_view text, std::time_t now);

// The same for a document already taken out of its hand-over and checked to be valid JSON.
SaveResult saveDocumentText(const SaveTarget& target, std::string_view doc, std::time_t now);

}  // namespace kest
