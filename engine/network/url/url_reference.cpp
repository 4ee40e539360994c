/*
 * Turns a redirect's reference into a full URL text and hands it to Url::parse, which does the
 * checking. After the fragment is cut, the cases run from the most complete reference to the
 * least: own scheme, own authority, empty, query only, then a path. Each later case borrows more
 * from the base, and only the path case goes through remove_dot_segments().
 */
#include "engine/network/url/url_reference.h"

#include <cctype>
#include <vector>

namespace network {

namespace {

// True when the reference begins with a scheme followed by ":" (a letter, then
// letters, digits, "+", "-" or ".").
bool has_scheme(std::string_view reference) {
    if (reference.empty() || !std::isalpha(static_cast<unsigned char>(reference.front()))) {
        return false;
    }
    for (char c : reference) {
        if (c == ':') {
            return true;
        }
        // A "/" or "?" ends the search, so the colon in "a/b:c" does not make a scheme.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return false;
}

// Removes "." and ".." segments; ".." never climbs above the root.
std::string remove_dot_segments(std::string_view path) {
    std::vector<std::string_view> segments;
    const bool absolute = !path.empty() && path.front() == '/';
    if (absolute) {
        path.remove_prefix(1);
    }
    // Tells whether the last segment was a dot segment, which names a directory: "/a/b/.." drops b
    // and becomes "/a/", not "/a".
    bool ends_in_directory = false;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
            ends_in_directory = true;
        } else if (segment == ".") {
            ends_in_directory = true;
        } else {
            // Empty segments are kept, so "/a//b" stays as it is and the empty last segment of
            // "/a/" brings back its slash when joined.
            segments.push_back(segment);
            ends_in_directory = false;
        }
        if (last) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            out.push_back('/');
        }
        out.append(segments[i]);
    }
    // With no segment left the root slash is already there: "/.." gives "/", not "//".
    if (ends_in_directory && !segments.empty()) {
        out.push_back('/');
    }
    return out;
}

}  // namespace

std::expected<Url, std::string> resolve_reference(const Url& base, std::string_view reference) {
    reference = reference.substr(0, reference.find('#'));
    if (has_scheme(reference)) {
        return Url::parse(std::string(reference));
    }

    std::string text(base.scheme());
    text.append(":");
    if (reference.starts_with("//")) {
        return Url::parse(text.append(reference));
    }
    text.append("//").append(base.authority());

    if (reference.empty()) {
        return Url::parse(text.append(base.target()));
    }
    if (reference.front() == '?') {
        // An empty base path is "/": appended as it is, the query would end
        // up in the authority.
        const std::string_view base_path = base.path().empty() ? "/" : base.path();
        return Url::parse(text.append(base_path).append(reference));
    }

    // The query is split off first so that a "/" or ".." inside it, as in "x?p=../y", is not
    // treated as path.
    const std::size_t query_start = reference.find('?');
    const std::string_view ref_path = reference.substr(0, query_start);
    const std::string_view ref_query =
        query_start == std::string_view::npos ? std::string_view() : reference.substr(query_start);

    std::string merged;
    if (ref_path.starts_with("/")) {
        merged = ref_path;
    } else {
        const std::string_view base_path = base.path();
        const std::size_t last_slash = base_path.rfind('/');
        // Base path "/a/b" with "../c" keeps "/a/", merges to "/a/../c" and ends as "/c". A base
        // path without a slash counts as the root, which also keeps the path from running into the
        // authority.
        merged = last_slash == std::string_view::npos
                     ? std::string("/")
                     : std::string(base_path.substr(0, last_slash + 1));
        merged.append(ref_path);
    }
    return Url::parse(text.append(remove_dot_segments(merged)).append(ref_query));
}

}  // namespace network
