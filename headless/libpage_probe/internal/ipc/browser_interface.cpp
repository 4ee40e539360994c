// headless.mojom.Browser messages.
#include "headless/libpage_probe/internal/ipc/browser_interface.h"

#include <fmt/format.h>

#include "headless/libpage_probe/internal/ipc/url_text.h"

namespace page_probe::ipc::browser {

namespace {

// The structures of these messages; encode and decode both read them.
struct UrlLayout {
    // kSize covers the 8-byte structure header as well, which is why the first field of each
    // layout starts at offset 8.
    static constexpr std::uint32_t kSize = 16;
    static constexpr Field<std::string> kText{8};
};
// Three 8-byte fields at 8, 16 and 24 after the header make 32 bytes. A new field needs its own
// offset and a larger kSize.
struct ObserveParams {
    static constexpr std::uint32_t kSize = 32;
    static constexpr Field<UrlLayout> kUrl{8};
    static constexpr Field<UrlLayout> kSecondUrl{16};
    static constexpr Field<std::string> kText{24};
};
struct ObserveReplyParams {
    static constexpr std::uint32_t kSize = 16;
    static constexpr Field<Fd> kObserver{8};
};

// A url is a structure of its own: add() places it and links it from `field` of the structure at
// `base`, then the text is written into the new structure, not into `base`.
void write_url(Encoder& encoder, std::size_t base, Field<UrlLayout> field, std::string_view url) {
    encoder.write(encoder.add(base, field), UrlLayout::kText, url_for_wire(url));
}

// Follows the field to the nested structure and reads its text. An empty url is accepted; one that
// is longer than kMaxUrlLength or does not parse marks the decoder as failed. The text is returned
// even then, so the failure travels in the decoder and not in the return value.
std::string read_url(Decoder& decoder, std::size_t base, Field<UrlLayout> field) {
    std::string text = decoder.read(decoder.read(base, field), UrlLayout::kText);
    if (text.size() > kMaxUrlLength || (!text.empty() && !is_valid_url(text))) {
        decoder.fail("url does not parse");
    }
    return text;
}

std::string read_text(Decoder& decoder) {
    return decoder.read(decoder.root<TextParams>(), TextParams::kText);
}

}  // namespace

Message encode(const Observe& request, std::uint64_t request_id) {
    using P = ObserveParams;
    Encoder encoder;
    const std::size_t root = encoder.add_root<P>();
    write_url(encoder, root, P::kUrl, request.url);
    write_url(encoder, root, P::kSecondUrl, request.second_url);
    encoder.write(root, P::kText, request.text);
    // Request and reply share the ordinal and differ in the flag: kExpectsResponse here,
    // kIsResponse in the reply. The request id is what pairs a reply with its request.
    return encoder.finish(kObserve, kExpectsResponse, request_id);
}

Message encode(const ExecuteJavaScript& request, std::uint64_t request_id) {
    return encode_text(kExecuteJavaScript, kExpectsResponse, request_id, request.script);
}

// Shutdown carries no fields, yet its message still has a parameter structure, an empty one, which
// the decoder reads back as NoParams.
Message encode(const Shutdown&, std::uint64_t request_id) {
    return encode_no_params(kShutdown, kExpectsResponse, request_id);
}

// The reply is taken by value because it owns a descriptor, which is moved on into the encoder.
Message encode(ObserveReply reply, std::uint64_t request_id) {
    Encoder encoder;
    encoder.write(encoder.add_root<ObserveReplyParams>(), ObserveReplyParams::kObserver,
                  std::move(reply.observer));
    return encoder.finish(kObserve, kIsResponse, request_id);
}

Message encode(const ExecuteJavaScriptReply& reply, std::uint64_t request_id) {
    return encode_text(kExecuteJavaScript, kIsResponse, request_id, reply.result);
}

Message encode(const ShutdownReply&, std::uint64_t request_id) {
    return encode_no_params(kShutdown, kIsResponse, request_id);
}

namespace {

// Counterpart of the Observe encoder. Both go through ObserveParams, so a changed offset reaches
// the two sides together.
Observe read_observe(Decoder& decoder) {
    using P = ObserveParams;
    const std::size_t root = decoder.root<P>();
    Observe observe;
    observe.url = read_url(decoder, root, P::kUrl);
    observe.second_url = read_url(decoder, root, P::kSecondUrl);
    observe.text = decoder.read(root, P::kText);
    return observe;
}

Decoded<Request> decode_request_body(Message& message) {
    Decoder decoder(message, Kind::kRequestWithReply);
    switch (message.ordinal) {
        case kObserve:
            // The reads run while the argument is evaluated, hence before result() itself, so a
            // failure they record is already in the decoder when the outcome is built.
            return decoder.result<Request>(read_observe(decoder));
        case kExecuteJavaScript:
            return decoder.result<Request>(ExecuteJavaScript{read_text(decoder)});
        case kShutdown:
            // Nothing is kept from the empty structure, but reading it puts the message body
            // through the decoder as in the other cases.
            decoder.root<NoParams>();
            return decoder.result<Request>(Shutdown{});
    }
    decoder.fail(fmt::format("unknown ordinal {}", message.ordinal));
    return decoder.refusal();
}

// Chooses the reply type by ordinal alone. The request id is not looked at here; matching a reply
// to its pending request is up to the caller.
Decoded<Reply> decode_reply_body(Message& message) {
    Decoder decoder(message, Kind::kReply);
    switch (message.ordinal) {
        case kObserve:
            return decoder.result<Reply>(ObserveReply{
                decoder.read(decoder.root<ObserveReplyParams>(), ObserveReplyParams::kObserver)});
        case kExecuteJavaScript:
            return decoder.result<Reply>(ExecuteJavaScriptReply{read_text(decoder)});
        case kShutdown:
            decoder.root<NoParams>();
            return decoder.result<Reply>(ShutdownReply{});
    }
    decoder.fail(fmt::format("unknown ordinal {}", message.ordinal));
    return decoder.refusal();
}

// An unknown ordinal gives an empty name; the body decoders refuse such a message themselves. A
// new method needs a case here as well as in both decoders.
constexpr std::string_view method_name(std::uint32_t ordinal) {
    switch (ordinal) {
        case kObserve:
            return "Observe";
        case kExecuteJavaScript:
            return "ExecuteJavaScript";
        case kShutdown:
            return "Shutdown";
    }
    return {};
}

}  // namespace

// The order in which the two arguments are evaluated is not fixed, so decode_request_body() must
// leave message.ordinal as it is, or the name could belong to another method.
Decoded<Request> decode_request(Message& message) {
    return in_method(decode_request_body(message), method_name(message.ordinal));
}

Decoded<Reply> decode_reply(Message& message) {
    return in_method(decode_reply_body(message), method_name(message.ordinal));
}

}  // namespace page_probe::ipc::browser
