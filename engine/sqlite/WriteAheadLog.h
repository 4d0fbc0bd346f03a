#pragma once

#include <chrono>
#include <string>

#include "engine/core/Result.h"

struct sqlite3;

namespace ballpoint {

// Puts the file in write-ahead-log mode and gives the mode it is in after (an in-memory database
// stays "memory"). The switch needs the whole file, and the library fails it at once, without
// waiting as it does for other locks, while another connection is opening the same file; so a busy
// file is tried again until `patience` has passed.
Result<std::string> UseWriteAheadLog(sqlite3* database, std::chrono::milliseconds patience);

}  // namespace ballpoint
