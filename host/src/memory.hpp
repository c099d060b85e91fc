// How the host hands freed memory back to the system.
//
// glibc's allocator raises its mmap threshold each time a large block is freed (up to 32 MB), so
// after the first document text of tens of megabytes the next ones come from an arena; freed there,
// they stay with the process, and each of the server's worker threads has an arena of its own. Four
// reads of the 26.5 MB start document took the test server from 34 to 84 MB for good. A fixed
// threshold keeps every large text in its own mapping, returned whole when it is freed.
#pragma once

#include <cstddef>

namespace kest {

// Once, before the first large text is read: blocks from 1 MB up are mapped one by one.
void keepLargeBlocksApart();

// After a large piece of work (the start, writing state.json): the allocator's free memory
// goes back to the system.
void returnFreedMemory();

// A large buffer about to be filled whole (a file's text read at once): backed by 2 MB pages where
// the system allows it (transparent huge pages on request), so that filling it takes one page fault
// per 2 MB instead of one per 4 kB. On a virtual machine a fault can cost ~50 us: reading the
// 26.5 MB state file of 40,000 invoices took 95-130 ms, and 15-55 ms with this. The whole buffer is
// written, so no memory is wasted. Only the 2 MB-aligned inside of the range is advised; nothing
// happens where huge pages are off or unknown.
void adviseHugePages(void* start, std::size_t bytes);

}  // namespace kest
