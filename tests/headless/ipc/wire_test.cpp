// The packed layout of the messages between the library and its child, and
// what a receiver refuses: both sides run this code, so these tests are what
// holds the layout to the protocol rather than to itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <variant>

#include "headless/libpage_probe/internal/ipc/browser_interface.h"
#include "headless/libpage_probe/internal/ipc/frame_callbacks.h"
#include "headless/libpage_probe/internal/ipc/observer_interface.h"
#include "headless/libpage_probe/internal/ipc/url_text.h"

namespace {

using namespace page_probe::ipc;

ino_t inode(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    return st.st_ino;
}

// An eventfd needs no file and no peer, which is enough where a test only cares that a descriptor
// travels with a message. The returned Fd owns it.
Fd any_fd() {
    return Fd(::eventfd(0, EFD_CLOEXEC));
}

// Copies the bytes out instead of casting the pointer, so an offset that is not aligned for T is
// no problem. Nothing checks the range: offset plus sizeof(T) must lie within the payload, and T
// must be trivially copyable.
template <typename T>
T peek(const Message& message, std::size_t offset) {
    T value;
    std::memcpy(&value, message.payload.data() + offset, sizeof value);
    return value;
}

// The counterpart of peek, used to damage one field of a well-formed message. It overwrites in
// place and never grows the payload, so the field must already exist.
template <typename T>
void poke(Message& message, std::size_t offset, T value) {
    std::memcpy(message.payload.data() + offset, &value, sizeof value);
}

// The absolute offset that the pointer at `field` points to.
std::size_t target(const Message& message, std::size_t field) {
    // A pointer is stored as a distance from its own field, not from the start of the payload. A
    // field at 8 that holds 8 therefore points to 16. A stored 0 is null on the wire, for which
    // this would return the field itself.
    return field + peek<std::uint64_t>(message, field);
}

// Width 8 and height 4 differ so that swapped fields show up. The two descriptors become handles 0
// and 1 of the encoded message, the region first.
observer::OnFrame some_frame() {
    return observer::OnFrame{
        any_fd(), observer::FrameInfo{1234, observer::PixelFormat::kBgra, 8, 4}, any_fd()};
}

TEST(WireLayout, StructuresHaveTheirPackedSizes) {
    // One structure to measure: make builds a message that contains it, where finds its offset in
    // that message, and size is the byte count its header must state.
    struct Case {
        const char* what;
        std::function<Message()> make;
        std::function<std::size_t(const Message&)> where;
        std::uint32_t size;
    };
    const auto root = [](const Message&) { return std::size_t{0}; };
    // Finds a nested structure by following the pointer at field. The offset is worked out from
    // the finished message, so the table holds no absolute positions for nested objects.
    const auto at = [](std::size_t field) {
        return [field](const Message& m) { return target(m, field); };
    };
    // Sizes include the 8-byte header and padding to a multiple of 8. Observe is 8 + 3 * 8 = 32
    // for its three pointers. PageResult is 8 + 3 * 8 + 4 = 36, padded to 40, and the frame info
    // is 8 + 8 + 3 * 4 = 28, padded to 32.
    const Case cases[] = {
        {"Observe",
         [] {
             return browser::encode(browser::Observe{"http://a/", "http://b/", "t"}, 1);
         },
         root, 32},
        {"Observe's url",
         [] {
             return browser::encode(browser::Observe{"http://a/", "", ""}, 1);
         },
         at(8), 16},
        {"Observe reply", [] { return browser::encode(browser::ObserveReply{any_fd()}, 1); }, root,
         16},
        {"ExecuteJavaScript", [] { return browser::encode(browser::ExecuteJavaScript{"1+2"}, 1); },
         root, 16},
        {"ExecuteJavaScript reply",
         [] { return browser::encode(browser::ExecuteJavaScriptReply{"3"}, 1); }, root, 16},
        {"Shutdown", [] { return browser::encode(browser::Shutdown{}, 1); }, root, 8},
        {"Shutdown reply", [] { return browser::encode(browser::ShutdownReply{}, 1); }, root, 8},
        {"OnFrame", [] { return observer::encode(some_frame(), 1); }, root, 32},
        {"OnFrame region", [] { return observer::encode(some_frame(), 1); }, at(8), 16},
        {"OnFrame info", [] { return observer::encode(some_frame(), 1); }, at(16), 32},
        {"OnFrame reply", [] { return observer::encode(observer::OnFrameReply{}, 1); }, root, 8},
        {"OnPageLoaded", [] { return observer::encode(observer::OnPageLoaded{}); }, root, 16},
        {"PageResult", [] { return observer::encode(observer::OnPageLoaded{}); }, at(8), 40},
        {"OnPageLoadError", [] { return observer::encode(observer::OnPageLoadError{}); }, root, 8},
        {"OnKeyValues",
         [] {
             return observer::encode(observer::OnKeyValues{{{"k", "v"}}});
         },
         root, 16},
        {"key/value map",
         [] {
             return observer::encode(observer::OnKeyValues{{{"k", "v"}}});
         },
         at(8), 24},
        {"OnConsoleMessage",
         [] {
             return observer::encode(observer::OnConsoleMessage{2, "m", 7, "s"});
         },
         root, 32},
        {"OnJavaScriptSendMessage",
         [] { return observer::encode(observer::OnJavaScriptSendMessage{"hi"}); }, root, 16},
        {"OnBrowserLog", [] { return observer::encode(observer::OnBrowserLog{"line"}); }, root, 16},
        {"Done", [] { return frame_callbacks::encode(frame_callbacks::Done{}); }, root, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Message message = c.make();
        const std::size_t offset = c.where(message);
        // Holds for the root and for nested objects alike; the decoder refuses a pointer to an
        // object that is not aligned to 8.
        EXPECT_EQ(offset % 8, 0u);
        // A structure's header is its size in the first four bytes and its version in the next
        // four.
        EXPECT_EQ(peek<std::uint32_t>(message, offset), c.size);
        EXPECT_EQ(peek<std::uint32_t>(message, offset + 4), 0u) << "version";
    }
}

TEST(WireLayout, FieldsSitAtTheirOffsets) {
    // The line number sits next to the level at 12, ahead of both text pointers, although the C++
    // struct has the message between them. Two 32-bit values together fill one 8-byte slot that
    // way.
    const Message console = observer::encode(observer::OnConsoleMessage{2, "warned", 17, "a.js"});
    EXPECT_EQ(peek<std::uint32_t>(console, 8), 2u);
    EXPECT_EQ(peek<std::uint32_t>(console, 12), 17u);
    const std::size_t message_text = target(console, 16);
    // The byte count covers the array's own header and its elements but no padding: 8 + 6 = 14 for
    // "warned". The elements start 8 bytes into the array.
    EXPECT_EQ(peek<std::uint32_t>(console, message_text), 8u + 6u) << "array bytes";
    EXPECT_EQ(peek<std::uint32_t>(console, message_text + 4), 6u) << "array elements";
    EXPECT_EQ(std::memcmp(console.payload.data() + message_text + 8, "warned", 6), 0);
    // The order matters to the receiver, which refuses a pointer back into memory it has already
    // claimed. An encoder that wrote the source before the message would produce messages its own
    // decoder rejects.
    EXPECT_GT(target(console, 24), message_text) << "objects follow in field order";

    // Four different values, so that two swapped fields cannot pass.
    const Message loaded = observer::encode(observer::OnPageLoaded{{11, 22, 33, 404}});
    const std::size_t result = target(loaded, 8);
    EXPECT_EQ(peek<std::int64_t>(loaded, result + 8), 11);
    EXPECT_EQ(peek<std::int64_t>(loaded, result + 16), 22);
    EXPECT_EQ(peek<std::int64_t>(loaded, result + 24), 33);
    EXPECT_EQ(peek<std::int32_t>(loaded, result + 32), 404);

    // Handles are not in the payload. It holds indexes into the message's handle list, and they
    // have to rise in field order, which is why the region has 0 and the callbacks have 1.
    const Message frame = observer::encode(some_frame(), 9);
    EXPECT_EQ(frame.flags, kExpectsResponse);
    EXPECT_EQ(frame.request_id, 9u);
    EXPECT_EQ(peek<std::uint32_t>(frame, target(frame, 8) + 8), 0u) << "region handle index";
    EXPECT_EQ(peek<std::uint32_t>(frame, 24), 1u) << "callbacks handle index";
    EXPECT_EQ(peek<std::uint32_t>(frame, 28), 0u) << "callbacks version";
    const std::size_t info = target(frame, 16);
    EXPECT_EQ(peek<std::int64_t>(frame, info + 8), 1234);
    EXPECT_EQ(peek<std::uint32_t>(frame, info + 16), 1u);
    EXPECT_EQ(peek<std::uint32_t>(frame, info + 20), 8u);
    EXPECT_EQ(peek<std::uint32_t>(frame, info + 24), 4u);
}

TEST(WireDecode, MessagesComeBackAsSent) {
    // A different text in each URL shows that they are not exchanged, and the empty text shows
    // that an empty string is sent as a string and not as a null pointer, which the decoder would
    // refuse.
    Message observe =
        browser::encode(browser::Observe{"https://a.example/x", "data:text/html,hi", ""}, 3);
    auto request = browser::decode_request(observe);
    ASSERT_TRUE(request) << request.error().reason;
    const auto& o = std::get<browser::Observe>(*request);
    EXPECT_EQ(o.url, "https://a.example/x");
    EXPECT_EQ(o.second_url, "data:text/html,hi");
    EXPECT_EQ(o.text, "");

    Fd observer_end = any_fd();
    // Read before the move below, after which observer_end no longer owns the descriptor.
    const ino_t observer_inode = inode(observer_end.get());
    Message reply = browser::encode(browser::ObserveReply{std::move(observer_end)}, 3);
    auto decoded_reply = browser::decode_reply(reply);
    ASSERT_TRUE(decoded_reply) << decoded_reply.error().reason;
    EXPECT_EQ(inode(std::get<browser::ObserveReply>(*decoded_reply).observer.get()),
              observer_inode);

    observer::OnFrame sent = some_frame();
    const ino_t region_inode = inode(sent.region.get());
    const ino_t callbacks_inode = inode(sent.callbacks.get());
    Message frame = observer::encode(std::move(sent), 5);
    auto decoded_frame = observer::decode_request(frame);
    ASSERT_TRUE(decoded_frame) << decoded_frame.error().reason;
    const auto& f = std::get<observer::OnFrame>(*decoded_frame);
    EXPECT_EQ(inode(f.region.get()), region_inode);
    EXPECT_EQ(inode(f.callbacks.get()), callbacks_inode);
    EXPECT_EQ(f.info.timestamp_us, 1234);
    EXPECT_EQ(f.info.coded_width, 8u);
    EXPECT_EQ(f.info.coded_height, 4u);

    // The -1 checks that the loading time is carried as a signed value.
    Message loaded = observer::encode(observer::OnPageLoaded{{-1, 2, 3, 200}});
    auto decoded_loaded = observer::decode_request(loaded);
    ASSERT_TRUE(decoded_loaded);
    const auto& r = std::get<observer::OnPageLoaded>(*decoded_loaded).result;
    EXPECT_EQ(r.loading_time, -1);
    EXPECT_EQ(r.first_contentful_paint, 2);
    EXPECT_EQ(r.bytes_transferred, 3);
    EXPECT_EQ(r.status_code, 200);
}

TEST(WireDecode, ConsoleLevelsZeroToThreePassUnchanged) {
    // 3 is the highest level accepted; the table of refused messages below starts at 4.
    for (std::uint32_t level = 0; level <= 3; ++level) {
        Message message = observer::encode(observer::OnConsoleMessage{level, "text", 12, "src.js"});
        auto decoded = observer::decode_request(message);
        ASSERT_TRUE(decoded) << decoded.error().reason;
        const auto& console = std::get<observer::OnConsoleMessage>(*decoded);
        EXPECT_EQ(console.level, level);
        EXPECT_EQ(console.message, "text");
        EXPECT_EQ(console.line, 12u);
        EXPECT_EQ(console.source, "src.js");
    }
}

TEST(WireDecode, KeyValuesArriveSortedWithTheFirstValueOfARepeatedKey) {
    // The second "b" is dropped although its value differs, and "a" moves to the front. Only the
    // round trip is checked, so this does not tell which side sorts and which removes the repeat.
    Message message = observer::encode(observer::OnKeyValues{{{"b", "1"}, {"a", "2"}, {"b", "3"}}});
    auto decoded = observer::decode_request(message);
    ASSERT_TRUE(decoded) << decoded.error().reason;
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(std::get<observer::OnKeyValues>(*decoded).values, (Pairs{{"a", "2"}, {"b", "1"}}));
}

// Keys and values given as separate arrays, so that their lengths can differ.
Message key_values(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    // Built with the Encoder directly because OnKeyValues holds pairs, which cannot express a key
    // without a value. The root is a header and one pointer, the map a header and two.
    Encoder encoder;
    const std::size_t root = encoder.add_struct(16);
    const std::size_t map = encoder.add_struct(24);
    encoder.point(root + 8, map);
    // Side 0 writes the keys and points map + 8 at them; side 1 writes the values and uses map +
    // 16. Each array is followed by its own strings before the next array starts, so the objects
    // lie in the order in which their pointers are met.
    for (std::size_t side = 0; side < 2; ++side) {
        const auto& texts = side == 0 ? keys : values;
        const std::size_t array = encoder.add_array(8, static_cast<std::uint32_t>(texts.size()));
        encoder.point(map + 8 + 8 * side, array);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Elements are 8-byte pointers after the 8-byte array header, so element 1 is at array
            // + 16.
            encoder.put_string(array + 8 + 8 * i, texts[i]);
        }
    }
    // No flags and request id 0, as this event expects no reply.
    return encoder.finish(observer::kOnKeyValues, 0, 0);
}

TEST(WireDecode, ObserverRefusesMalformedMessages) {
    // The reason is a fragment of the decoder's error text, chosen to show that the message was
    // refused for the intended fault and not for some side effect of the damage.
    struct Case {
        const char* what;
        std::function<Message()> make;
        const char* reason;
    };
    // The helpers below make valid messages, and most cases then change a single thing in one. The
    // cases capture them by reference, so they can only run inside this test.
    const auto log = [] { return observer::encode(observer::OnBrowserLog{"line"}); };
    const auto console = [] {
        return observer::encode(observer::OnConsoleMessage{1, "m", 1, "s"});
    };
    const auto frame = [] { return observer::encode(some_frame(), 1); };
    const Case cases[] = {
        {"console level 4",
         [] {
             // The encoder does not check the level; the refusal comes from the decoder.
             return observer::encode(observer::OnConsoleMessage{4, "m", 1, "s"});
         },
         "level 4 out of range"},
        {"unequal map arrays",
         [] {
             return key_values({"a", "b"}, {"1"});
         },
         "2 keys with 1 values"},
        {"unknown ordinal",
         [&] {
             // The body remains that of a valid log line, so the ordinal alone causes the refusal.
             Message m = log();
             m.ordinal = 7;
             return m;
         },
         "unknown ordinal 7"},
        {"reply expected where none is",
         [&] {
             Message m = log();
             m.flags = kExpectsResponse;
             return m;
         },
         "flagged"},
        {"OnFrame without reply expected",
         [&] {
             // OnFrame is a request with a reply, so the flag is required here just as it is
             // forbidden for the log line above.
             Message m = frame();
             m.flags = 0;
             return m;
         },
         "does not expect"},
        {"payload shorter than a struct header",
         [&] {
             // Four bytes hold the size but not the version, so the header has to be checked for
             // length before it is read.
             Message m = log();
             m.payload.resize(4);
             return m;
         },
         "too short"},
        {"root struct of the wrong size",
         [&] {
             Message m = log();
             // A log line's root is 16 bytes: the header and one pointer.
             poke<std::uint32_t>(m, 0, 24);
             return m;
         },
         "expected 16 bytes"},
        {"root struct of another version",
         [&] {
             Message m = log();
             poke<std::uint32_t>(m, 4, 1);
             return m;
         },
         "version 1"},
        {"string cut off by the payload's end",
         [&] {
             Message m = log();
             // The array still claims 8 + 4 = 12 bytes for "line", which now runs past the end of
             // the payload.
             m.payload.resize(m.payload.size() - 8);
             return m;
         },
         "out of bounds"},
        {"null pointer",
         [&] {
             Message m = log();
             // The text is not optional, so a null pointer is an error and not an empty string.
             poke<std::uint64_t>(m, 8, 0);
             return m;
         },
         "null"},
        {"pointer past the end",
         [&] {
             Message m = log();
             poke<std::uint64_t>(m, 8, 1u << 20);
             return m;
         },
         "leaves"},
        {"misaligned pointer",
         [&] {
             Message m = log();
             // Adding 4 keeps the target a multiple of 4 but no longer of 8.
             poke<std::uint64_t>(m, 8, peek<std::uint64_t>(m, 8) + 4);
             return m;
         },
         "misaligned"},
        {"pointer back into claimed memory",
         [&] {
             Message m = console();
             // The value is relative to the source field at 24. With the message text at 32 it is
             // 8, and 24 + 8 = 32 again. Two fields may not share one object.
             poke<std::uint64_t>(m, 24, target(m, 16) - 24);  // source aims at message
             return m;
         },
         "points back"},
        {"array byte count off",
         [&] {
             Message m = log();
             // "line" needs 8 + 4 = 12 bytes. Writing 13 leaves the element count at 4, so the two
             // numbers in the array header disagree.
             poke<std::uint32_t>(m, target(m, 8), 8 + 5);
             return m;
         },
         "array"},
        {"frame without descriptors",
         [&] {
             Message m = frame();
             // The payload still names handles 0 and 1, but the list is empty. The region is
             // decoded first, so index 0 is the one reported.
             m.handles.clear();
             return m;
         },
         "handle index 0 of 0"},
        {"frame handles out of order",
         [&] {
             Message m = frame();
             // The region has already taken handle 0. Since indexes must rise, no descriptor can
             // be claimed twice.
             poke<std::uint32_t>(m, 24, 0);
             return m;
         },
         "out of order"},
        {"frame of an unknown pixel format",
         [&] {
             Message m = frame();
             // The pixel format is at 16 in the info structure, and kBgra, the format the valid
             // frame uses, is 1.
             poke<std::uint32_t>(m, target(m, 16) + 16, 2);
             return m;
         },
         "pixel format 2"},
        {"frame of no width",
         [&] {
             Message m = frame();
             // The height stays 4, hence the "0x4" in the reason.
             poke<std::uint32_t>(m, target(m, 16) + 20, 0);
             return m;
         },
         "coded size 0x4"},
        {"frame wider than any",
         [&] {
             Message m = frame();
             poke<std::uint32_t>(m, target(m, 16) + 20, 16385);
             return m;
         },
         "coded size"},
        {"callbacks of another version",
         [&] {
             Message m = frame();
             // An interface handle has a version of its own, next to its index, and it must be 0
             // like those of the structures.
             poke<std::uint32_t>(m, 28, 1);
             return m;
         },
         "version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Message message = c.make();
        auto decoded = observer::decode_request(message);
        // Has to end the test here, because there is no error to read once decoding has succeeded.
        ASSERT_FALSE(decoded);
        EXPECT_NE(decoded.error().reason.find(c.reason), std::string::npos)
            << decoded.error().reason;
    }
}

TEST(WireDecode, BrowserRefusesMalformedMessages) {
    struct Case {
        const char* what;
        std::function<Message()> make;
        bool reply;
        const char* reason;
    };
    // Writes the URL as given. browser::encode would replace text that does not parse with an
    // empty string, and the decoder accepts that, so the refusal could not be reached through it.
    const auto observe_with_url = [](std::string_view url) {
        Encoder encoder;
        const std::size_t root = encoder.add_struct(32);
        // Both URL fields get the same text. Each structure is followed by its string before the
        // next one starts, which keeps the objects in field order.
        for (std::size_t field : {root + 8, root + 16}) {
            const std::size_t url_struct = encoder.add_struct(16);
            encoder.point(field, url_struct);
            encoder.put_string(url_struct + 8, url);
        }
        encoder.put_string(root + 24, "");
        return encoder.finish(browser::kObserve, kExpectsResponse, 1);
    };
    const Case cases[] = {
        {"Observe of a URL that does not parse", [&] { return observe_with_url("no url"); }, false,
         "Observe: url does not parse"},
        {"Observe without a reply expected",
         [] {
             Message m = browser::encode(browser::Observe{"http://a/", "http://a/", ""}, 1);
             m.flags = 0;
             return m;
         },
         false, "does not expect"},
        {"unknown method",
         [] {
             Message m = browser::encode(browser::Shutdown{}, 1);
             m.ordinal = 3;
             return m;
         },
         false, "unknown ordinal 3"},
        {"Observe reply without its descriptor",
         [] {
             Message m = browser::encode(browser::ObserveReply{any_fd()}, 1);
             // The error starts with the method's name, so a log line tells which reply was bad.
             m.handles.clear();
             return m;
         },
         true, "Observe: handle index 0 of 0"},
        {"reply not flagged as one",
         [] {
             Message m = browser::encode(browser::ShutdownReply{}, 1);
             m.flags = 0;
             return m;
         },
         true, "not flagged"},
        {"ExecuteJavaScript reply without its text",
         [] {
             Message m = browser::encode(browser::ExecuteJavaScriptReply{"3"}, 1);
             // Keeps the 16-byte root whole, so the failure comes from its pointer, whose target
             // is gone.
             m.payload.resize(16);
             return m;
         },
         true, "ExecuteJavaScript: object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Message message = c.make();
        // Replies have a decoder of their own, so each case states which direction its message
        // travels.
        const std::string reason = c.reply ? browser::decode_reply(message).error().reason
                                           : browser::decode_request(message).error().reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
}

TEST(UrlText, UrlsThatDoNotParseTravelAsEmptyText) {
    struct Case {
        std::string url;
        std::string sent;
    };
    const std::string long_path(kMaxUrlLength - std::string("http://a/").size(), 'x');
    const Case cases[] = {
        {"https://example.com/path?q=1#f", "https://example.com/path?q=1#f"},
        {"  http://example.com/\n", "http://example.com/"},
        {"http://exa\tmple.com/", "http://example.com/"},
        {"HTTP://Example.COM", "HTTP://Example.COM"},
        {"http://user:pw@[::1]:8080/", "http://user:pw@[::1]:8080/"},
        {"http://127.0.0.1:65535/", "http://127.0.0.1:65535/"},
        {"data:text/html,<p>a page</p>", "data:text/html,<p>a page</p>"},
        {"about:blank", "about:blank"},
        {"file:///tmp/page.html", "file:///tmp/page.html"},
        {"http://a/" + long_path, "http://a/" + long_path},
        {"http://a/" + long_path + "y", ""},
        {"not a url", ""},
        {"/relative/path", ""},
        {"1http://example.com/", ""},
        {"ht tp://example.com/", ""},
        {"http://", ""},
        {"http://exa mple.com/", ""},
        {"http://example.com:65536/", ""},
        {"http://example.com:8o/", ""},
        {"http://[::1/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters because two of the URLs are as long as the limit or longer.
        SCOPED_TRACE(c.url.substr(0, 40));
        EXPECT_EQ(url_for_wire(c.url), c.sent);
    }
}

TEST(UrlText, ObserveSendsAnUnparsableUrlAsEmptyText) {
    // Encoding does not fail on a bad URL. The receiver sees an empty text in its place, and the
    // other URL is unaffected.
    Message message = browser::encode(browser::Observe{"::nope::", "http://ok.example/", "x"}, 1);
    auto decoded = browser::decode_request(message);
    ASSERT_TRUE(decoded) << decoded.error().reason;
    EXPECT_EQ(std::get<browser::Observe>(*decoded).url, "");
    EXPECT_EQ(std::get<browser::Observe>(*decoded).second_url, "http://ok.example/");
}

}  // namespace
