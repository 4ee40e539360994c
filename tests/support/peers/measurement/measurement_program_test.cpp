// The measurement server's program, as ./run.sh and the benchmarks start it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/peers/measurement/raw_client.h"
#include "support/scratch_folder.h"

namespace {

// The port of ZELTO_MEASUREMENT_HTTP_URL in the program's env file, once the
// file is there; 0 when it did not come within the deadline.
std::uint16_t http_port(const std::filesystem::path& env_file) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
        std::ifstream in(env_file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::string key = "ZELTO_MEASUREMENT_HTTP_URL='http://127.0.0.1:";
        if (const auto at = all.find(key); at != std::string::npos) {
            return static_cast<std::uint16_t>(std::stoi(all.substr(at + key.size())));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// The engine never asks for a size and closes each download's connection
// after the body: the program's bodies last a whole phase, so a download is
// not cut into short connections that each start slowly again.
TEST(MeasurementProgram, DownloadsWithoutASizeLastAWholePhase) {
    const zelto_test::ScratchFolder folder;
    const auto env_file = folder.path() / "peer.env";
    zelto_test::ChildProcess program(
        {ZELTO_MEASUREMENT_PEER_PROGRAM, "--env-file", env_file.string(), "--no-ipv6", "--quiet"},
        folder.path() / "out.txt");
    const std::uint16_t port = http_port(env_file);
    ASSERT_NE(port, 0) << "no env file";
    zelto_test::raw_client::Client client(port, false);
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send(zelto_test::raw_client::get("/download?th=0&r=1")));
    const zelto_test::raw_client::Reply reply = client.read_reply(1 << 20);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Length"), "1000000000000");
}

}  // namespace
