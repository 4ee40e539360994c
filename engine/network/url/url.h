// network::Url: a URL text together with views of its parts.
//
//   auto url = network::Url::parse("https://[::1]:8443/a/b?x=1&y=2");
//   url->host();    // "::1" (no brackets)
//   url->target();  // "/a/b?x=1&y=2"
//
// Parsing takes the text apart and keeps it unchanged: nothing is normalised,
// decoded or filled in (no default port, scheme and host keep their case).
// Every view points into the Url's own text; copies and moves rebuild the
// views on the new text, so a Url never refers to another object. Views stay
// valid as long as the Url lives and is not assigned to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace network {

class Url {
public:
    // Query parameters, name to value, ordered byte-wise by name; entries of
    // equal name keep the order in which they stand in the text.
    using QueryParams = std::multimap<std::string_view, std::string_view>;

    // Empty text, empty views, no port, no parameters.
    Url() = default;

    // Writes "scheme://host[:port]path[?k=v&...]" (parameters in map order)
    // without escaping or checks: a path without a leading "/" or an IPv6
    // host without brackets is written as given.
    Url(std::string_view scheme, std::string_view host, std::optional<std::uint16_t> port,
        std::string_view path, const std::map<std::string, std::string>& params = {});

    Url(const Url& other);
    Url(Url&& other) noexcept;
    Url& operator=(const Url& other);
    Url& operator=(Url&& other) noexcept;
    ~Url() = default;

    // Splits `text` into its parts. Errors (texts): "Could not find expected
    // token: ://", "authority is empty", "Could not find expected token: ]",
    // "Failed parse int: ..." (port), "Could not find expected token: =" and
    // "<query> cannot be empty" (a parameter without a value). Never throws
    // for bad input.
    static std::expected<Url, std::string> parse(std::string text);

    const std::string& text() const { return text_; }
    // Everything before the first "://".
    std::string_view scheme() const { return view(scheme_); }
    // Host and port as written, with the brackets of an IPv6 literal.
    std::string_view authority() const { return view(authority_); }
    // The authority without the port and without the brackets of an IPv6
    // literal.
    std::string_view host() const { return view(host_); }
    // Path and query as written; empty when the authority ends the text.
    std::string_view target() const { return view(target_); }
    // The target up to its first "?".
    std::string_view path() const { return view(path_); }
    // The target behind its first "?", without it.
    std::string_view query() const { return view(query_); }
    // Present only when the text gives one.
    std::optional<std::uint16_t> port() const { return port_; }
    const QueryParams& query_params() const { return query_params_; }

private:
    // A part of text_ as offset and length, so that it survives copies.
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    std::string_view view(Span span) const {
        return std::string_view(text_).substr(span.offset, span.length);
    }
    Span span_of(std::string_view part) const;
    void rebuild_params();

    std::string text_;
    Span scheme_;
    Span authority_;
    Span host_;
    Span target_;
    Span path_;
    Span query_;
    std::optional<std::uint16_t> port_;
    std::vector<std::pair<Span, Span>> params_;  // in text order
    QueryParams query_params_;                   // views of params_ into text_
};

}  // namespace network
