/*
 * Builds or splits a URL text and remembers its parts as offsets into that one string. Both the
 * building constructor and parse() fill the text first, then the spans and the parameter list, and
 * finish with rebuild_params(), which turns the list into the map of views that callers see.
 * Offsets stay right when the text moves to another address but the map's views do not, so copying
 * and moving carry the offsets over and build the map anew.
 */
#include "engine/network/url/url.h"

#include <fmt/format.h>

#include "engine/runtime/utils/numbers.h"
#include "engine/runtime/utils/text.h"

namespace network {

Url::Url(std::string_view scheme, std::string_view host, std::optional<std::uint16_t> port,
         std::string_view path, const std::map<std::string, std::string>& params) {
    // "://" and ":" with at most five port digits, then one separator and one
    // "=" per parameter.
    std::size_t size = scheme.size() + host.size() + path.size() + 9;
    for (const auto& [name, value] : params) {
        size += name.size() + value.size() + 2;
    }
    text_.reserve(size);

    text_.append(scheme).append("://");
    const std::size_t authority_start = text_.size();
    text_.append(host);
    if (port) {
        text_.append(fmt::format(":{}", *port));
    }
    const std::size_t target_start = text_.size();
    text_.append(path);

    std::vector<std::pair<Span, Span>> entries;
    entries.reserve(params.size());
    for (const auto& [name, value] : params) {
        text_.push_back(entries.empty() ? '?' : '&');
        const Span name_span{text_.size(), name.size()};
        text_.append(name).push_back('=');
        const Span value_span{text_.size(), value.size()};
        text_.append(value);
        entries.emplace_back(name_span, value_span);
    }

    scheme_ = {0, scheme.size()};
    authority_ = {authority_start, target_start - authority_start};
    host_ = {authority_start, host.size()};
    target_ = {target_start, text_.size() - target_start};
    path_ = {target_start, path.size()};
    if (!params.empty()) {
        const std::size_t query_start = target_start + path.size() + 1;
        query_ = {query_start, text_.size() - query_start};
    } else {
        // Without parameters the query is an empty span at the end of the text, which is still a
        // valid offset for view().
        query_ = {target_start + path.size(), 0};
    }
    port_ = port;
    params_ = std::move(entries);
    rebuild_params();
}

Url::Url(const Url& other)
    : text_(other.text_),
      scheme_(other.scheme_),
      authority_(other.authority_),
      host_(other.host_),
      target_(other.target_),
      path_(other.path_),
      query_(other.query_),
      port_(other.port_),
      params_(other.params_) {
    // Copying the map would leave its views pointing into the other object's text.
    rebuild_params();
}

// A moved string may keep its characters in a short-string buffer that moves
// with it, so the parameter views are rebuilt here as well.
Url::Url(Url&& other) noexcept
    : text_(std::move(other.text_)),
      scheme_(other.scheme_),
      authority_(other.authority_),
      host_(other.host_),
      target_(other.target_),
      path_(other.path_),
      query_(other.query_),
      port_(other.port_),
      params_(std::move(other.params_)) {
    rebuild_params();
    // Empties the source through move assignment, which does not come back to this constructor.
    // Its old offsets must go too: view() on an emptied text with offset 8 would throw
    // std::out_of_range.
    other = Url();
}

Url& Url::operator=(const Url& other) {
    if (this != &other) {
        // The copy is finished before this object is touched, so an allocation failure leaves the
        // old URL intact.
        Url copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Url& Url::operator=(Url&& other) noexcept {
    if (this != &other) {
        text_ = std::move(other.text_);
        scheme_ = other.scheme_;
        authority_ = other.authority_;
        host_ = other.host_;
        target_ = other.target_;
        path_ = other.path_;
        query_ = other.query_;
        port_ = other.port_;
        params_ = std::move(other.params_);
        // Reads both text_ and params_, so it has to come after both have been taken over.
        rebuild_params();
        other.text_.clear();
        other.scheme_ = other.authority_ = other.host_ = {};
        other.target_ = other.path_ = other.query_ = {};
        other.port_.reset();
        other.params_.clear();
        other.query_params_.clear();
    }
    return *this;
}

Url::Span Url::span_of(std::string_view part) const {
    // The token helpers hand out a default (null) view once a text is used
    // up: it stands for the end of the text.
    if (part.data() == nullptr) {
        return {text_.size(), 0};
    }
    // Valid only for a part that lies inside text_; a view of any other string would give a
    // meaningless offset.
    return {static_cast<std::size_t>(part.data() - text_.data()), part.size()};
}

void Url::rebuild_params() {
    query_params_.clear();
    for (const auto& [name, value] : params_) {
        // multimap::insert places an equal name behind those already there.
        query_params_.emplace(view(name), view(value));
    }
}

std::expected<Url, std::string> Url::parse(std::string text) {
    Url url;
    // The text must be in its final place before it is split, since span_of() measures from the
    // start of text_.
    url.text_ = std::move(text);
    std::string_view rest = url.text_;

    auto scheme = utils::split_at_token(rest, "://", true);
    if (!scheme) {
        return std::unexpected(std::move(scheme.error()));
    }
    url.scheme_ = url.span_of(*scheme);

    std::string_view authority = utils::split_or_rest(rest, "/", false);
    if (authority.empty()) {
        return std::unexpected(std::string("authority is empty"));
    }
    // Recorded before the host is split off, because the steps below consume the local view.
    url.authority_ = url.span_of(authority);

    if (authority.front() == '[') {
        auto bracketed = utils::split_at_token(authority, "]", true);
        if (!bracketed) {
            return std::unexpected(std::move(bracketed.error()));
        }
        // For "[::1]:8443" the split yields "[::1", the host becomes "::1" and ":8443" is left for
        // the port step.
        url.host_ = url.span_of(bracketed->substr(1));
    } else {
        url.host_ = url.span_of(utils::split_or_rest(authority, ":", false));
    }

    // Text behind "]" that does not start with ":" is ignored.
    if (!authority.empty() && authority.front() == ':') {
        authority.remove_prefix(1);
        std::uint16_t port = 0;
        if (auto parsed = utils::parse_int(authority, port); !parsed) {
            return std::unexpected(std::move(parsed.error()));
        }
        url.port_ = port;
    }

    url.target_ = url.span_of(rest);
    url.path_ = url.span_of(utils::split_or_rest(rest, "?", true));
    // Kept apart from rest, which the loop uses up, for the query's span and the error text.
    const std::string_view query = rest;
    url.query_ = url.span_of(query);

    if (!query.empty()) {
        // "x=1&y=2" gives x and 1, then y and 2. A value runs to the next "&", so "a=b=c" is a
        // with "b=c", and a single "&" at the end is accepted because nothing is left to read.
        while (!rest.empty()) {
            auto name = utils::split_at_token(rest, "=", true);
            if (!name) {
                return std::unexpected(std::move(name.error()));
            }
            const std::string_view value = utils::split_or_rest(rest, "&", true);
            if (value.empty()) {
                return std::unexpected(fmt::format("{} cannot be empty", query));
            }
            url.params_.emplace_back(url.span_of(*name), url.span_of(value));
        }
    }
    url.rebuild_params();
    return url;
}

}  // namespace network
