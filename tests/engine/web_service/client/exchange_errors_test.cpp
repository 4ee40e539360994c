// Client errors of an exchange that got no response.
#include "engine/web_service/client/exchange_errors.h"

#include <gtest/gtest.h>

#include "engine/runtime/events/event_rows.h"

namespace {

using network::http::ErrorCode;

// Turns network failures into web service errors and checks the three parts: category 7 for a
// cancellation and 0 for the other codes, the compact index of an event as the code, and the
// failure's text passed on unchanged. http_error_event must give that same index for the same
// code.
TEST(TransportError, CancellationIsItsOwnCategoryAndEveryOtherErrorHasItsEvent) {
    using event::compact_index;
    struct Case {
        ErrorCode code;
        int category;
        int event;
    };
    // Socket, parsing and redirect errors share the system event, and so does the cast 99, which
    // stands for codes the mapping does not name.
    const Case cases[] = {
        {ErrorCode::Cancelled, 7, compact_index(zelto::ZeltoEventNetworkWsErrorCancel)},
        {ErrorCode::NoKnownHost, 0, compact_index(zelto::ZeltoEventNetworkWsErrorNoHost)},
        {ErrorCode::Timeout, 0, compact_index(zelto::ZeltoEventNetworkWsErrorTimeout)},
        {ErrorCode::ConnectionLost, 0,
         compact_index(zelto::ZeltoEventNetworkWsErrorConnectionLost)},
        {ErrorCode::SocketError, 0, compact_index(zelto::ZeltoEventNetworkWsErrorSystem)},
        {ErrorCode::ParsingError, 0, compact_index(zelto::ZeltoEventNetworkWsErrorSystem)},
        {ErrorCode::RedirectError, 0, compact_index(zelto::ZeltoEventNetworkWsErrorSystem)},
        {static_cast<ErrorCode>(99), 0, compact_index(zelto::ZeltoEventNetworkWsErrorSystem)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const network::http::Error failure(c.code, "what happened");
        EXPECT_EQ(web_service::transport_error(failure),
                  web_service::Error(c.category, c.event, "what happened"));
        EXPECT_EQ(web_service::http_error_event(c.code), c.event);
    }
}

}  // namespace
