// The browser processes a test left behind: living processes named chromium
// or headless_shell whose parents lead up to this process. A test that makes
// this process the reaper of its orphans (PR_SET_CHILD_SUBREAPER) finds a
// browser whose parent died here too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelto_test {

// "<name> <pid>" of each such process.
std::vector<std::string> browser_processes_left();

// The names of what the browsers left in `tmpdir` (a test's own TMPDIR):
// nothing once every launch's folders went with their browser.
std::vector<std::string> browser_files_left(const std::filesystem::path& tmpdir);

}  // namespace zelto_test
