// What every test program under tests/apps gets without asking: one
// QApplication made before the first test (offscreen, set by CTest), and fresh
// folders for each test. Before a test starts, XDG_DATA_HOME, XDG_RUNTIME_DIR
// and TMPDIR point into a new folder of its own (runtime folder 0700, as the
// session's is); after it ends the previous values come back and the folder is
// removed.
#pragma once

#include <filesystem>

namespace zelto_gui_test {

// The current test's folders.
std::filesystem::path dataHome();
std::filesystem::path runtimeDir();
std::filesystem::path tempDir();

}  // namespace zelto_gui_test
