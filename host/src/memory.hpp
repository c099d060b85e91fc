// How the host hands freed memory back to the system.
//
// glibc's allocator raises its mmap threshold each time a large block is freed (up to 32 MB), so
// after the first document text of tens of megabytes the next ones come from an arena; freed there,
// they stay with the process, and each of the server's worker threads has an arena of its own. Four
// reads of the 26.5 MB start document took the test server from 34 to 84 MB for good. A fixed
// threshold keeps every large text in its own mapping, returned whole when it is freed.
#pragma once

namespace kest {

// Once, before the first large text is read: blocks from 1 MB up are mapped one by one.
void keepLargeBlocksApart();

// After a large piece of work (the start, writing state.json): the allocator's free memory
// goes back to the system.
void returnFreedMemory();

}  // namespace kest
