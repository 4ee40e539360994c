// The browser processes a test left behind: living processes named chromium
// or headless_shell whose parents lead up to this process. A test that makes
// this process the reaper of its orphans (PR_SET_CHILD_SUBREAPER) finds a
// browser whose parent died here too.
#pragma once

#include <string>
#include <vector>

namespace zelto_test {

// "<name> <pid>" of each such process.
std::vector<std::string> browser_processes_left();

}  // namespace zelto_test
