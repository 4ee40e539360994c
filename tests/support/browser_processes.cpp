/*
 * Finds what browsers left behind, as processes and as files. For processes it first takes a
 * snapshot of /proc into a map, then follows parent links through that map, so the walk needs no
 * further reads. Files are simply the entries directly inside the given folder.
 */
#include "support/browser_processes.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace zelto_test {

std::vector<std::string> browser_processes_left() {
    struct Process {
        pid_t parent;
        std::string name;
        char state;
    };
    std::map<pid_t, Process> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || !std::ranges::all_of(pid, [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the listing and this read; it is then skipped.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        Process process{};
        // The name may itself hold spaces and parentheses, so it runs from the first '(' to the
        // last ')': "7 (a) b) S 1" gives "a) b", state S and parent 1.
        process.name = line.substr(line.find('(') + 1, line.rfind(')') - line.find('(') - 1);
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        rest >> process.state >> process.parent;
        processes[std::stoi(pid)] = process;
    }
    std::vector<std::string> left;
    for (const auto& [pid, process] : processes) {
        // A zombie has already ended and only awaits its parent.
        if (process.state == 'Z' ||
            (process.name != "chromium" && process.name != "headless_shell")) {
            continue;
        }
        // Climbs until it meets this process. Reaching process 1, or a parent absent from the
        // snapshot, ends the climb without a match.
        for (pid_t up = process.parent; up > 1;) {
            if (up == ::getpid()) {
                left.push_back(process.name + " " + std::to_string(pid));
                break;
            }
            const auto parent = processes.find(up);
            up = parent == processes.end() ? 0 : parent->second.parent;
        }
    }
    return left;
}

std::vector<std::string> browser_files_left(const std::filesystem::path& tmpdir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tmpdir)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the result comparable.
    std::ranges::sort(names);
    return names;
}

}  // namespace zelto_test
