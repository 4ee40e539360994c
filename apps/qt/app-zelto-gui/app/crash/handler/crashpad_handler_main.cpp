// crashpad_handler: names the frames of a crash report. The crashed program
// runs it on the report folder it has just written (see crash_reporting.h);
// it reads the raw frames (stack.dump) and the program's mappings (maps),
// places every frame in its file and asks addr2line for function and line,
// and writes the result to stack.txt. A frame it cannot name keeps its file
// and offset.
//
//   crashpad_handler <report folder>
#include <elf.h>
#include <unistd.h>

#include <boost/stacktrace.hpp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One file-backed line of maps. `end` is exclusive, and `offset` is where in the file the mapping
// begins.
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::uintptr_t offset = 0;
    std::string path;
};

std::vector<Mapping> readMaps(const std::string& file) {
    std::vector<Mapping> maps;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        // Reads to the end of the line, so a path with spaces stays whole.
        std::getline(fields >> std::ws, path);
        const auto dash = range.find('-');
        // Anonymous memory has no path and entries such as [stack] name no file, so neither could
        // be given to addr2line.
        if (dash == std::string::npos || path.empty() || path.front() != '/') {
            continue;
        }
        // The numbers are hexadecimal without a prefix: "00401000-00402000" gives 0x401000 and
        // 0x402000.
        maps.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                        std::stoull(range.substr(dash + 1), nullptr, 16),
                        std::stoull(offset, nullptr, 16), path});
    }
    return maps;
}

// Position-independent files are placed at the start of their first mapping;
// others keep their link-time addresses.
bool positionIndependent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    // Shared libraries and position-independent executables both have the type ET_DYN. A file that
    // is missing or shorter than the header gives false, and its addresses are then used
    // unchanged.
    return in && header.e_type == ET_DYN;
}

// `mapping` points into main()'s vector of mappings, which must not change while frames exist.
// `fileAddress` is the address addr2line is asked about.
struct Frame {
    std::uintptr_t address = 0;
    const Mapping* mapping = nullptr;
    std::uintptr_t fileAddress = 0;
    std::string function;
    std::string source;
};

// Asks about all frames of one file in a single run. With -f, addr2line prints two lines for an
// address, function and then source, in the order asked, so pairs of lines match `frames` by
// position.
void nameFrames(const std::string& path, std::vector<Frame*>& frames) {
    std::string command = "addr2line -C -f -e '" + path + "'";
    for (const Frame* frame : frames) {
        char hex[32];
        std::snprintf(hex, sizeof hex, " 0x%jx", static_cast<std::uintmax_t>(frame->fileAddress));
        command += hex;
    }
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return;
    }
    char line[4096];
    for (Frame* frame : frames) {
        if (std::fgets(line, sizeof line, pipe) == nullptr) {
            break;
        }
        // fgets() keeps the newline, which is cut off here.
        frame->function = std::string(line).substr(0, std::string(line).find('\n'));
        if (std::fgets(line, sizeof line, pipe) == nullptr) {
            break;
        }
        frame->source = std::string(line).substr(0, std::string(line).find('\n'));
    }
    ::pclose(pipe);
}

}  // namespace

// Exits with 2 for wrong arguments, and with 1 when the dump cannot be opened or the output stream
// has failed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crashpad_handler <report folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream dump(folder + "/stack.dump", std::ios::binary);
    if (!dump) {
        return 1;
    }
    const boost::stacktrace::stacktrace trace = boost::stacktrace::stacktrace::from_dump(dump);
    const std::vector<Mapping> maps = readMaps(folder + "/maps");

    std::map<std::string, std::uintptr_t> bases;
    for (const Mapping& mapping : maps) {
        // The kernel lists mappings by rising address, so the first one of a file gives its base.
        // A start of 0x7f0000001000 with offset 0x1000 gives 0x7f0000000000.
        if (!bases.contains(mapping.path)) {
            bases[mapping.path] = mapping.start - mapping.offset;
        }
    }

    std::vector<Frame> frames;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        Frame frame;
        frame.address = reinterpret_cast<std::uintptr_t>(trace[i].address());
        // Return addresses point after the call: look up the call itself.
        const std::uintptr_t lookup = i == 0 ? frame.address : frame.address - 1;
        for (const Mapping& mapping : maps) {
            if (lookup >= mapping.start && lookup < mapping.end) {
                frame.mapping = &mapping;
                // With that base, a lookup of 0x7f0000001234 becomes 0x1234, an address as the
                // file itself counts them.
                frame.fileAddress =
                    positionIndependent(mapping.path) ? lookup - bases[mapping.path] : lookup;
                break;
            }
        }
        frames.push_back(frame);
    }

    // Grouping the frames lets addr2line run once per file. The pointers stay valid because
    // `frames` no longer grows.
    std::map<std::string, std::vector<Frame*>> byFile;
    for (Frame& frame : frames) {
        if (frame.mapping != nullptr) {
            byFile[frame.mapping->path].push_back(&frame);
        }
    }
    for (auto& [path, fileFrames] : byFile) {
        nameFrames(path, fileFrames);
    }

    std::ofstream out(folder + "/stack.txt");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        char head[64];
        std::snprintf(head, sizeof head, "#%zu 0x%016jx ", i,
                      static_cast<std::uintmax_t>(frame.address));
        out << head << (frame.function.empty() ? "??" : frame.function);
        if (!frame.source.empty() && frame.source.rfind("??", 0) != 0) {
            out << " at " << frame.source;
        }
        // A fully named frame reads like "#1 0x00007f0000001235 run at run.cpp:12
        // (/usr/lib/x.so+0x1234)". The offset is one below the address because it is that of the
        // call.
        if (frame.mapping != nullptr) {
            char offset[32];
            std::snprintf(offset, sizeof offset, "+0x%jx",
                          static_cast<std::uintmax_t>(frame.fileAddress));
            out << " (" << frame.mapping->path << offset << ")";
        }
        out << '\n';
    }
    return out ? 0 : 1;
}
