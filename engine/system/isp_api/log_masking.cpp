/*
 * Produces the log form of headers, bodies and URLs with secret values replaced. All three writers
 * ask the same name test, so widening its lists changes each of them at once. Bodies are tried as
 * JSON, then as a form text, and are otherwise reduced to their size; a form is accepted only if
 * every pair in it is well formed.
 */
#include "engine/system/isp_api/log_masking.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/mask_members.h"
#include "engine/runtime/json/parse_document.h"

namespace isp_api {

namespace {

// Matched as whole names after folding, so the entries must be written in lower case.
constexpr std::array<std::string_view, 4> kSecretHeaders = {"authorization", "proxy-authorization",
                                                            "cookie", "set-cookie"};
// Matched anywhere in the folded name, which prefers masking too much: "X-Api-Key" is caught, and
// so is "monkey".
constexpr std::array<std::string_view, 5> kSecretFragments = {"token", "secret", "key", "password",
                                                              "credential"};

std::string lower(std::string_view text) {
    std::string out(text);
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "a=1&b=2" with secret values masked; none when the text is not of that form.
std::optional<std::string> mask_form(std::string_view text) {
    // White space suggests prose or another format, so such a text is not treated as a form.
    if (text.find_first_of(" \t\r\n") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    for (;;) {
        const std::size_t amp = text.find('&');
        // Without a further "&" the position is npos, and substr then yields the whole rest as the
        // last pair.
        const std::string_view pair = text.substr(0, amp);
        const std::size_t equals = pair.find('=');
        // One bad pair rejects the whole text, dropping what was built so far. "a=1&" fails this
        // way, since an empty pair follows the "&".
        if (equals == 0 || equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view name = pair.substr(0, equals);
        out.append(name).append("=");
        // "user=bob&token=abc" keeps "bob" and loses "abc"; the split is at the first "=", so a
        // value may itself hold more of them.
        out.append(is_secret_name(name) ? kMasked : pair.substr(equals + 1));
        if (amp == std::string_view::npos) {
            return out;
        }
        out.append("&");
        text.remove_prefix(amp + 1);
    }
}

}  // namespace

bool is_secret_name(std::string_view name) {
    const std::string folded = lower(name);
    if (std::ranges::find(kSecretHeaders, folded) != kSecretHeaders.end()) {
        return true;
    }
    return std::ranges::any_of(kSecretFragments, [&](std::string_view fragment) {
        return folded.find(fragment) != std::string::npos;
    });
}

std::string headers_for_log(const std::map<std::string, std::string>& headers) {
    std::string out = "{";
    for (const auto& [name, value] : headers) {
        // The opening brace alone has size 1, so a larger size means an entry precedes this one
        // and a separator is due.
        if (out.size() > 1) {
            out += ", ";
        }
        out += fmt::format("\"{}\": \"{}\"", name, is_secret_name(name) ? kMasked : value);
    }
    return out + "}";
}

std::string body_for_log(std::string_view body) {
    if (body.empty()) {
        return {};
    }
    try {
        // A text that is not JSON throws here, and the empty handler below lets control fall
        // through to the form attempt.
        auto document = utils::json::parse_document(body);
        utils::json::mask_members(document, is_secret_name);
        return utils::json::compact_text(document);
    } catch (const std::exception&) {
    }
    if (auto form = mask_form(body)) {
        return std::move(*form);
    }
    return fmt::format("<{} bytes not shown>", body.size());
}

std::string url_for_log(std::string_view url) {
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos) {
        return std::string(url);
    }
    std::string out(url.substr(0, question + 1));
    std::string_view query = url.substr(question + 1);
    for (;;) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        // Unlike in a form body, a parameter without "=" does not reject the text; it is copied as
        // it stands, because the rest of the URL is still worth showing.
        if (equals != std::string_view::npos && is_secret_name(pair.substr(0, equals))) {
            out.append(pair.substr(0, equals + 1)).append(kMasked);
        } else {
            out.append(pair);
        }
        if (amp == std::string_view::npos) {
            return out;
        }
        out.append("&");
        query.remove_prefix(amp + 1);
    }
}

}  // namespace isp_api
