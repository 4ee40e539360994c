// The header's named values against the engine's own: zelto_events.h is the
// event table written out (a stale copy fails here and leaves the fresh text
// in this program's build folder), zelto_functions.txt is what the header
// declares, and every other name has the number the engine gives its meaning.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/api/c/zelto.h"
#include "engine/api/engine/view_container.h"
#include "engine/api/info/location.h"
#include "engine/api/latency_protocol_type.h"
#include "engine/api/network/carrier_status.h"
#include "engine/api/network/network_interface_type.h"
#include "engine/api/protocol_type.h"
#include "engine/api/stream_provider_type.h"
#include "engine/api/test_status_type.h"
#include "engine/api/test_type.h"
#include "engine/runtime/event_loop/socket_watcher.h"
#include "engine/runtime/events/event_definitions.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/tests/browse/browser/frame_scaler.h"

namespace {

// "NetworkChangeIpv4" -> "NETWORK_CHANGE_IPV4"
std::string upper_snake(std::string_view camel) {
    // Each capital but the first starts a new word, and digits do not. A run of capitals is split
    // letter by letter, so "TCPInfo" would give "T_C_P_INFO"; names have to be written like
    // "TcpInfo".
    std::string snake;
    for (const char c : camel) {
        // The cast is needed because the <cctype> functions are undefined for negative values,
        // which a plain char can hold.
        if (std::isupper(static_cast<unsigned char>(c)) && !snake.empty()) {
            snake += '_';
        }
        snake += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return snake;
}

// Cuts the length of the prefix off without comparing it, so row names have to begin with it:
// "ZeltoEventEngineStart" loses 10 characters and becomes "ZELTO_EVENT_ENGINE_START".
std::string constant_of(const event::EventRow& row) {
    constexpr std::string_view prefix = "ZeltoEvent";
    return "ZELTO_EVENT_" + upper_snake(row.name.substr(prefix.size()));
}

// Finds the name of a code that is known only by its number, as a public code is in host_note. A
// code without a row is written as its plain number.
std::string constant_of(zelto::EventType id) {
    for (const event::EventRow& row : event::event_rows) {
        if (row.id == id) {
            return constant_of(row);
        }
    }
    return std::to_string(static_cast<int>(id));
}

// What differs for the host from the row's own code.
std::string host_note(const event::EventRow& row) {
    // Two sources are combined: the public code comes from the event's definition, found through
    // its compact index, and the delivery and name conditions come from the row itself.
    const event::EventDefinition& definition =
        event::event_record(event::find_compact_index(row.id));
    std::string note;
    // Only Never earns a note. With another value the event may still reach the host, so nothing
    // is written.
    if (row.profile.notify_host == event::ConditionValue::Never) {
        note = "not delivered";
    }
    // A public code of ZeltoEventNone gets no "as" note, as there is no other event to name.
    if (definition.public_code != row.id && definition.public_code != zelto::ZeltoEventNone) {
        // A separator is written only when a note is already there. An event with all three
        // differences reads "not delivered; as ZELTO_EVENT_NETWORK_WS_ERROR; no name".
        note += (note.empty() ? "as " : "; as ") + constant_of(definition.public_code);
    }
    if (row.profile.is_public == event::ConditionValue::Never) {
        note += note.empty() ? "no name" : "; no name";
    }
    // Without notes the result is empty, with no stray space, so the line in the list ends right
    // after its comma.
    return note.empty() ? note : " /* " + note + " */";
}

// Builds the complete text of zelto_events.h, opening comment included. The test compares it byte
// for byte, so even a changed word in these strings makes the header in the source tree out of
// date.
std::string rendered_event_list() {
    std::ostringstream out;
    out << "/*\n"
           " * The engine's events, one named code per row of its event table and in\n"
           " * the table's order. Written out from engine/runtime/events/event_rows.h\n"
           " * by tests/engine/api/c/constants_test.cpp, which fails while this file\n"
           " * differs from the table and leaves the new text in its build folder.\n"
           " *\n"
           " * The delegate's event callback receives these codes, and the step,\n"
           " * interrupt_event and interrupt_step fields and the configurations'\n"
           " * custom_interrupt_events hold them. A comment says where an event differs:\n"
           " *   not delivered  the event callback never receives it\n"
           " *   as X           it reaches the host (callback and fields) as X\n"
           " *   no name        zelto_engine_event_name answers \"invalid event\"\n"
           " */\n"
           "#pragma once\n"
           "\n"
           "/* clang-format off */\n"
           "enum {\n";
    // -1 means that no row has been written yet, which keeps an empty line from appearing right
    // after the opening brace.
    int group = -1;
    for (const event::EventRow& row : event::event_rows) {
        const int id = static_cast<int>(row.id);
        // Rows are grouped by thousands: 20010 and 20160 both give 20, while 26530 gives 26, and
        // an empty line goes between neighbours that differ. The rows are not sorted, so the
        // groups follow the order of the table.
        if (group != -1 && id / 1000 != group) {
            out << "\n";
        }
        group = id / 1000;
        // The note follows the comma, giving lines such as "ZELTO_EVENT_ENGINE_START = 20010,"
        // with or without a comment behind it.
        out << "    " << constant_of(row) << " = " << id << "," << host_note(row) << "\n";
    }
    out << "};\n"
           "/* clang-format on */\n";
    return out.str();
}

// Binary mode keeps line endings as they are, so the comparisons work on exact bytes. A file that
// cannot be opened gives an empty text and no error, and callers see it as a difference.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The header is never rewritten in place: on a difference the new text goes to the build folder,
// and the message holds the command that copies it over. After a change to the event table, run
// this test, copy the file and build again.
TEST(CConstants, TheEventListIsTheEngineTable) {
    const std::filesystem::path committed =
        std::filesystem::path(ZELTO_SOURCE_DIR) / "engine/api/c/zelto_events.h";
    const std::filesystem::path fresh = std::filesystem::path(ZELTO_BUILD_DIR) / "zelto_events.h";
    const std::string text = rendered_event_list();
    if (file_text(committed) != text) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the message below points to it.
        std::ofstream(fresh, std::ios::binary) << text;
        FAIL() << "zelto_events.h differs from the event table; the table's list is in " << fresh
               << ":\n  cp " << fresh << " " << committed;
    }
}

// The listing is made from the header by the preprocessor at build time.
TEST(CConstants, TheFunctionListingIsTheHeaders) {
    // Here the fresh text is a product of the build and not of this test, which only reads and
    // compares the two files.
    const std::filesystem::path committed =
        std::filesystem::path(ZELTO_SOURCE_DIR) / "engine/api/c/zelto_functions.txt";
    const std::filesystem::path fresh = ZELTO_C_FUNCTIONS_LISTING;
    const std::string text = file_text(fresh);
    // Makes sure that the listing has content. If both files were missing or empty, their texts
    // would be equal and the comparison below would pass without checking anything.
    ASSERT_NE(text.find("zelto_device_ram_get"), std::string::npos) << fresh;
    EXPECT_EQ(file_text(committed), text)
        << "zelto_functions.txt is out of date:\n  cp " << fresh << " " << committed;
}

// Lines of the written list whose notes a host relies on: a code sent as its
// family's head, one never delivered, an internal transfer error sent as the
// stream error of ten times its number.
TEST(CConstants, TheEventListSaysHowEventsReachTheHost) {
    // Reads the header in the source tree and not the rendered text. The test above would accept a
    // mistake shared by the writer and the file, while these lines are spelled out by hand.
    const std::string list =
        file_text(std::filesystem::path(ZELTO_SOURCE_DIR) / "engine/api/c/zelto_events.h");
    // Each expected text runs to the end of its line, so a missing note is checked as well:
    // ZELTO_EVENT_ENGINE_START must have nothing after its comma.
    for (const std::string_view line : {
             "ZELTO_EVENT_ENGINE_START = 20010,\n",
             "ZELTO_EVENT_ENGINE_CRITICAL_ERROR_DATABASE_CREATION = 20160, "
             "/* as ZELTO_EVENT_ENGINE_CRITICAL_ERROR */\n",
             "ZELTO_EVENT_NETWORK_WS_ERROR_TIMEOUT = 26530, "
             "/* not delivered; as ZELTO_EVENT_NETWORK_WS_ERROR; no name */\n",
             "ZELTO_EVENT_INTERNAL_TEST_SPEED_DOWNLOAD_FILE_STREAM_READ_ERROR = 3223, "
             "/* as ZELTO_EVENT_TEST_SPEED_DOWNLOAD_STREAM_READ_ERROR; no name */\n",
         }) {
        EXPECT_NE(list.find(line), std::string::npos) << line;
    }
}

// Every name of the header with the number of the engine's own name: a few
// events (so that a fault in the list's writer shows too) and the values of
// the other enumerations.
TEST(CConstants, NamesAreTheEnginesNumbers) {
    // Both numbers are widened to long long, so that constants of unrelated enumerations fit one
    // table and compare without mixing types.
    struct Named {
        std::string_view name;
        long long header;
        long long engine;
    };
// Takes the header's name once and uses it both as text for the failure message and as a value, so
// the two cannot drift apart. The cast is there for scoped enumerations, which do not convert to
// integers by themselves.
#define NAMED(name, engine)                           \
    Named {                                           \
#name, name, static_cast < long long>(engine) \
    }
    // A name dropped or renamed on either side stops this table from compiling, while a changed
    // number fails at run time. New values are not noticed by themselves: each needs its own row
    // here.
    const Named names[] = {
        NAMED(ZELTO_EVENT_NONE, zelto::ZeltoEventNone),
        NAMED(ZELTO_EVENT_ENGINE_START, zelto::ZeltoEventEngineStart),
        NAMED(ZELTO_EVENT_ENGINE_STOP, zelto::ZeltoEventEngineStop),
        NAMED(ZELTO_EVENT_NETWORK_CHANGE_IPV6, zelto::ZeltoEventNetworkChangeIpv6),
        NAMED(ZELTO_EVENT_TEST_NO_MORE_TESTS, zelto::ZeltoEventTestNoMoreTests),
        NAMED(ZELTO_EVENT_TEST_LAST_RESULT_READY, zelto::ZeltoEventTestLastResultReady),
        NAMED(ZELTO_EVENT_INTERNAL_TEST_SPEED_UPLOAD_FILE_STREAM_ERROR,
              zelto::ZeltoEventInternalTestSpeedUploadFileStreamError),
        NAMED(ZELTO_TEST_TYPE_NONE, zelto::TestType::None),
        NAMED(ZELTO_TEST_TYPE_SPEED_DOWNLOAD, zelto::TestType::SpeedDownload),
        NAMED(ZELTO_TEST_TYPE_SPEED_UPLOAD, zelto::TestType::SpeedUpload),
        NAMED(ZELTO_TEST_TYPE_SPEED_LATENCY, zelto::TestType::SpeedLatency),
        NAMED(ZELTO_TEST_TYPE_SPEED, zelto::TestType::Speed),
        NAMED(ZELTO_TEST_TYPE_BROWSE, zelto::TestType::Browse),
        NAMED(ZELTO_TEST_TYPE_STREAMING, zelto::TestType::Streaming),
        NAMED(ZELTO_TEST_TYPE_FULL, zelto::TestType::Full),
        NAMED(ZELTO_TEST_TYPE_SPEED_DOWNLOAD_FILE, zelto::TestType::SpeedDownloadFile),
        NAMED(ZELTO_TEST_TYPE_SPEED_UPLOAD_FILE, zelto::TestType::SpeedUploadFile),
        NAMED(ZELTO_TEST_STATUS_NONE, zelto::TestStatusNone),
        NAMED(ZELTO_TEST_STATUS_OK, zelto::TestStatusOk),
        NAMED(ZELTO_TEST_STATUS_CANCELED, zelto::TestStatusCanceled),
        NAMED(ZELTO_TEST_STATUS_ERROR, zelto::TestStatusError),
        NAMED(ZELTO_TEST_STATUS_FAILED, zelto::TestStatusFailed),
        NAMED(ZELTO_TEST_STATUS_TIMEOUT, zelto::TestStatusTimeout),
        NAMED(ZELTO_TEST_STATUS_NETWORK_DOWN, zelto::TestStatusNetworkDown),
        NAMED(ZELTO_TEST_STATUS_NETWORK_CHANGED, zelto::TestStatusNetworkChanged),
        NAMED(ZELTO_TEST_STATUS_SKIP, zelto::TestStatusSkip),
        NAMED(ZELTO_TEST_STATUS_ABORTED, zelto::TestStatusAborted),
        NAMED(ZELTO_TEST_STATUS_FCP_TIMEOUT, zelto::TestStatusFcpTimeout),
        NAMED(ZELTO_TEST_STATUS_DISABLED, zelto::TestStatusDisabled),
        NAMED(ZELTO_PROTOCOL_NONE, zelto::ProtocolType::None),
        NAMED(ZELTO_PROTOCOL_WS, zelto::ProtocolType::Ws),
        NAMED(ZELTO_PROTOCOL_WSS, zelto::ProtocolType::Wss),
        NAMED(ZELTO_PROTOCOL_HTTP, zelto::ProtocolType::Http),
        NAMED(ZELTO_PROTOCOL_HTTPS, zelto::ProtocolType::Https),
        NAMED(ZELTO_LATENCY_PROTOCOL_NONE, zelto::LatencyProtocolType::None),
        NAMED(ZELTO_LATENCY_PROTOCOL_TCP_OC, zelto::LatencyProtocolType::TcpOc),
        NAMED(ZELTO_LATENCY_PROTOCOL_TCP_EC, zelto::LatencyProtocolType::TcpEc),
        NAMED(ZELTO_STREAM_PROVIDER_NONE, zelto::StreamProviderType::None),
        NAMED(ZELTO_STREAM_PROVIDER_URL, zelto::StreamProviderType::Url),
        NAMED(ZELTO_STREAM_PROVIDER_YOUTUBE, zelto::StreamProviderType::Youtube),
        NAMED(ZELTO_NETWORK_TYPE_NONE, zelto::NetworkInterfaceType::None),
        NAMED(ZELTO_NETWORK_TYPE_WIFI, zelto::NetworkInterfaceType::Wifi),
        NAMED(ZELTO_NETWORK_TYPE_MOBILE, zelto::NetworkInterfaceType::Mobile),
        NAMED(ZELTO_NETWORK_TYPE_ETHERNET, zelto::NetworkInterfaceType::Ethernet),
        NAMED(ZELTO_NETWORK_TYPE_OTHER, zelto::NetworkInterfaceType::Other),
        NAMED(ZELTO_LOCATION_TYPE_NONE, zelto::LocationType::None),
        NAMED(ZELTO_LOCATION_TYPE_GEO_IP, zelto::LocationType::GeoIp),
        NAMED(ZELTO_LOCATION_TYPE_NETWORK, zelto::LocationType::Network),
        NAMED(ZELTO_LOCATION_TYPE_GPS, zelto::LocationType::Gps),
        NAMED(ZELTO_LOCATION_TYPE_FUSED, zelto::LocationType::Fused),
        NAMED(ZELTO_LOCATION_TYPE_USER, zelto::LocationType::User),
        NAMED(ZELTO_CARRIER_STATUS_NONE, zelto::CarrierStatus::None),
        NAMED(ZELTO_WATCH_READABLE, zelto::SocketWatcher::Readable),
        NAMED(ZELTO_WATCH_WRITABLE, zelto::SocketWatcher::Writable),
        NAMED(ZELTO_WATCH_ERROR, zelto::SocketWatcher::Error),
    };
#undef NAMED
    // All rows are checked on one line, so the message needs the name to tell which constant is
    // wrong.
    for (const Named& named : names) {
        EXPECT_EQ(named.header, named.engine) << named.name;
    }
}

// The pixel formats have no enumeration in the engine: each name must be
// the layout the frame conversion produces for its number.
TEST(CConstants, PixelFormatsAreTheConvertersFormats) {
    // Pairs each number of the header with the FFmpeg layout of the same channel order. Swapping
    // two numbers in the header would give a host frames with their colours or alpha in the wrong
    // place.
    const struct {
        std::uint32_t format;
        AVPixelFormat converted;
    } cases[] = {
        {ZELTO_PIXEL_FORMAT_RGB24, AV_PIX_FMT_RGB24}, {ZELTO_PIXEL_FORMAT_RGBA, AV_PIX_FMT_RGBA},
        {ZELTO_PIXEL_FORMAT_BGR24, AV_PIX_FMT_BGR24}, {ZELTO_PIXEL_FORMAT_BGRA, AV_PIX_FMT_BGRA},
        {ZELTO_PIXEL_FORMAT_ARGB, AV_PIX_FMT_ARGB},   {ZELTO_PIXEL_FORMAT_ABGR, AV_PIX_FMT_ABGR},
    };
    for (const auto& c : cases) {
        // The converter returns an optional, and an empty one equals no layout, so a format it
        // does not know fails here too.
        EXPECT_EQ(browser::destinationFormat(c.format), c.converted) << c.format;
    }
    // The number after ABGR must be turned down and not mapped to some default layout. A format
    // added at that number needs a row above and a new upper end here.
    EXPECT_EQ(browser::destinationFormat(ZELTO_PIXEL_FORMAT_ABGR + 1), std::nullopt);
}

}  // namespace
