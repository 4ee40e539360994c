// URL parsing and reference resolution. Input: a URL text; when it holds a
// line feed, the text before it is also the base and the text behind it a
// reference resolved against that base (a redirect's "Location").
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/network/url/url.h"
#include "engine/network/url/url_reference.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::check;
using network::Url;

// Parses the input as a URL and checks that its parts are views of its own text, that copies,
// moves and assignments keep them, and that composing a URL from those parts reads back the same.
// When the input holds a line feed, the first line becomes a base and the remainder is resolved
// against it. Both routes share check_views, while same_parts compares URLs by content, not by
// where their views point.
bool same_parts(const Url& a, const Url& b) {
    return a.text() == b.text() && a.scheme() == b.scheme() && a.authority() == b.authority() &&
           a.host() == b.host() && a.target() == b.target() && a.path() == b.path() &&
           a.query() == b.query() && a.port() == b.port() && a.query_params() == b.query_params();
}

// Every view points into the Url's own text, also after copies and moves.
void check_views(const Url& url) {
    const std::string_view text = url.text();
    for (std::string_view part :
         {url.scheme(), url.authority(), url.host(), url.target(), url.path(), url.query()}) {
        // An empty part is exempt, since a missing one, such as the query of a URL without '?',
        // need not point anywhere in the text.
        check(part.empty() || fuzz::within(part, text), "a part is a view of the URL's text");
    }
    for (const auto& [name, value] : url.query_params()) {
        check(fuzz::within(name, text) && fuzz::within(value, text),
              "a parameter is a view of the URL's text");
        check(!value.empty(), "a parameter has a value");
    }
    check(url.target().starts_with(url.path()), "the path begins the target");
    // For the target "/a?b=1" the path has size 2, so index 2 must be '?' and the text from index
    // 3, "b=1", the query. The size test keeps that index inside the target.
    if (url.target().size() > url.path().size()) {
        check(url.target()[url.path().size()] == '?' &&
                  url.target().substr(url.path().size() + 1) == url.query(),
              "the query follows the path behind '?'");
    }
}

void check_parsed(const Url& url, std::string_view input) {
    check(url.text() == input, "parsing keeps the text");
    check(url.scheme() == input.substr(0, input.find("://")), "the scheme ends at '://'");
    check(!url.authority().empty(), "the authority is not empty");
    check_views(url);

    Url copy(url);
    check(same_parts(copy, url), "a copy has the same parts");
    check_views(copy);
    // Moving needs its own check: a short string keeps its characters inside the object, so they
    // change address and views merely carried over would point into the old one. The moved-from
    // copy is not used again.
    Url moved(std::move(copy));
    check(same_parts(moved, url), "a moved URL has the same parts");
    check_views(moved);
    Url assigned;
    assigned = moved;
    check(same_parts(assigned, url), "an assigned URL has the same parts");
    check_views(assigned);

    // The composing constructor writes what parse reads back, for parts it
    // can write unambiguously: a path (without it, "?" would join the host),
    // a host without ':', '/' or brackets, and one value per parameter name.
    const std::string_view host = url.host();
    if (url.path().empty() || host.empty() ||
        host.find_first_of(":/[]") != std::string_view::npos) {
        return;
    }
    std::map<std::string, std::string> params;
    for (const auto& [name, value] : url.query_params()) {
        // emplace keeps the first value of a repeated name, so "a=1&a=2" becomes a=1 alone. The
        // map read back is filled the same way, which makes the two comparable.
        params.emplace(name, value);
    }
    const Url composed(url.scheme(), host, url.port(), url.path(), params);
    const auto reparsed = Url::parse(composed.text());
    check(reparsed.has_value(), "a composed URL parses");
    check(reparsed->scheme() == url.scheme() && reparsed->host() == host &&
              reparsed->port() == url.port() && reparsed->path() == url.path(),
          "a composed URL reads back its parts");
    std::map<std::string, std::string> read_back;
    for (const auto& [name, value] : reparsed->query_params()) {
        read_back.emplace(name, value);
    }
    check(read_back == params, "a composed URL reads back its parameters");
    // The composed object's own parts must match those of parsing its text, which catches a
    // constructor that writes the right text but sets its views wrongly.
    check(same_parts(composed, *Url::parse(composed.text())), "composing and parsing agree");
}

// A reference that names its own scheme: a letter, then letters, digits, '+',
// '-' or '.', then ':'.
bool has_scheme(std::string_view reference) {
    const auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (reference.empty() || !is_alpha(reference.front())) {
        return false;
    }
    // The first character outside the scheme set ends the search, so in "a/b:c" the '/' comes
    // before the ':' and the reference counts as relative.
    for (char c : reference.substr(1)) {
        if (c == ':') {
            return true;
        }
        if (!is_alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    // Without any ':' the text is a relative path, however much it looks like a scheme.
    return false;
}

// A reference that does not resolve is accepted; the properties below apply only to a result.
void check_resolved(const Url& base, std::string_view reference) {
    const auto resolved = network::resolve_reference(base, reference);
    if (!resolved) {
        return;
    }
    check_views(*resolved);
    // The fragment is cut off first, so "#top" becomes empty and counts as a reference without a
    // path. Without '#', find gives npos and substr keeps the whole text.
    const std::string_view cut = reference.substr(0, reference.find('#'));
    // These forms can bring their own authority, so comparing with the base would be wrong for
    // them.
    if (has_scheme(cut) || cut.starts_with("//")) {
        return;
    }
    check(resolved->scheme() == base.scheme(), "a relative reference keeps the base's scheme");
    check(resolved->authority() == base.authority(),
          "a relative reference keeps the base's authority");
    // An empty or query-only reference takes over the base's path, and parsing keeps a base's text
    // as written, dot segments included. Only a reference with a path of its own is merged: "../c"
    // against "/a/b" gives "/c".
    if (!cut.empty() && cut.front() != '?') {
        const std::string_view path = resolved->path();
        check(path.find("/./") == std::string_view::npos &&
                  path.find("/../") == std::string_view::npos && !path.ends_with("/.") &&
                  !path.ends_with("/.."),
              "a merged path has no dot segments");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The whole input is tried here, line feed included, so the parser also meets text that is
    // split further down.
    if (const auto url = Url::parse(std::string(input))) {
        check_parsed(*url, input);
    }

    const std::size_t line_end = input.find('\n');
    if (line_end == std::string_view::npos) {
        return 0;
    }
    if (const auto base = Url::parse(std::string(input.substr(0, line_end)))) {
        // The reference starts behind the first line feed; it may be empty or hold more line
        // feeds.
        check_resolved(*base, input.substr(line_end + 1));
    }
    return 0;
}
