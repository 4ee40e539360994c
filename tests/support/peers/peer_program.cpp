#include "support/peers/peer_program.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace zelto_test::peers::program {

sigset_t block_stop_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

void wait_for_stop_signal(const sigset_t& signals) {
    int received = 0;
    sigwait(&signals, &received);
    std::cout << "stopping (" << strsignal(received) << ')' << std::endl;
}

bool write_env_file(const std::string& path, std::string_view program, std::string_view settings) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << "# " << program << ", pid " << ::getpid() << "\n" << settings;
        if (!out.flush()) {
            return false;
        }
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

std::string settings_url(std::string ipv4_url, bool listens_on_ipv6) {
    constexpr std::string_view kLoopback = "127.0.0.1";
    if (const auto at = ipv4_url.find(kLoopback); listens_on_ipv6 && at != std::string::npos) {
        ipv4_url.replace(at, kLoopback.size(), "localhost");
    }
    return ipv4_url;
}

}  // namespace zelto_test::peers::program
