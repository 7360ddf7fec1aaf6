#pragma once
// Files are written whole or not at all: the contents go to a temporary
// file of their own in the same folder, which is renamed over the old file
// only once it is complete. A reader (or another writer of the same name at
// the same time) sees the old file or a new one, never a part; a write that
// fails leaves the old file as it was. The runners' outputs, the game's
// settings and its screenshots are written so.
#include <string>
#include <string_view>

namespace shootz {

// Throws std::runtime_error "cannot write PATH: REASON"; the temporary
// file is gone by then.
void writeWholeFile(const std::string& path, std::string_view contents);

// A name for the temporary file of `path` that no other writer picks, this
// process or another, in the same folder: for files written as they go
// (the runner's videos), renamed over `path` once complete.
std::string temporaryPathFor(const std::string& path);

}  // namespace shootz
