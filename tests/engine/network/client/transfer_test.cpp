/*
 * Checks that sending a request ends when the request keeps offering pieces that hold no bytes. A
 * socket that accepts everything and counts its writes is paired with a request whose pieces are
 * all empty, and wait_for_request runs between them on a test loop. The result must be a clean end
 * without error, with nothing marked as written and the socket untouched.
 */
#include "engine/network/client/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "../socket/run_task.h"
#include "support/test_loop.h"

namespace {

using network::BaseSocket;
using Result = BaseSocket::OperationResult;

// A gathering socket that takes whatever it is offered. It gives up after
// many writes, so that a sender that never ends fails instead of spinning.
class GatheringSocket final : public BaseSocket {
public:
    static constexpr int kWriteLimit = 1000;

    int writes = 0;

    State state(bool) override { return State::Open; }
    OperationResult connect() override { return Result::Done; }
    OperationResult handshake() override { return Result::Done; }
    OperationResult close() override { return Result::Done; }
    bool shutdown(int) override { return true; }
    OperationResult write(const std::byte*, std::size_t&) override { return taken(); }
    // Reports the sum of all pieces as written, so the sender never has to deal with a partial
    // write.
    OperationResult write_pieces(std::span<const std::string_view> pieces,
                                 std::size_t& length) override {
        length = 0;
        for (const std::string_view piece : pieces) {
            length += piece.size();
        }
        return taken();
    }
    // Announces that several pieces can be taken at once, which is what write_pieces is for.
    bool gathers() const override { return true; }
    OperationResult read(std::byte*, std::size_t& length) override {
        length = 0;
        return Result::Done;
    }
    int handle() override { return -1; }
    int wait_events() const override { return 0; }

private:
    // Counts first and compares then: write 1000 still succeeds and write 1001 fails.
    OperationResult taken() { return ++writes > kWriteLimit ? Result::Failed : Result::Done; }
};

// A request that shows its bytes in place, none of them: every piece empty.
class EmptyPiecesRequest final : public network::http::BaseRequest {
public:
    EmptyPiecesRequest() : BaseRequest(network::http::Method::Post, network::Url()) {}

    // Returns a full count of pieces with zero bytes in them. A sender that takes the count as a
    // sign of progress would ask forever.
    std::size_t pieces(std::span<std::string_view> out, std::size_t) override {
        std::ranges::fill(out, std::string_view());
        return out.size();
    }
};

TEST(TransferTest, ARequestWhosePiecesAreAllEmptyEndsWithNothingSent) {
    zelto_test::TestLoop loop;
    utils::event_loop::AsyncContext root;
    const auto socket = std::make_shared<GatheringSocket>();
    network::Connection connection(socket);
    EmptyPiecesRequest request;

    const auto outcome = zelto_test::run_to_end(
        loop, network::http::wait_for_request(request, connection, {}, &root));

    // An empty outcome means the task was still running when the loop gave up.
    ASSERT_TRUE(outcome) << "the request did not end";
    EXPECT_FALSE(outcome->error) << outcome->error->message;
    EXPECT_FALSE(outcome->written);
    EXPECT_EQ(socket->writes, 0);
}

}  // namespace
