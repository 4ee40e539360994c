/*
 * Builds the small HTML pages of the site from a fixed table. A request target is split at its
 * first "?"; the path must equal a table entry exactly, and the query supplies only the language
 * shown in the page. No state is kept, so equal targets give equal pages.
 */
#include "support/peers/app_service/site_pages.h"

#include <array>
#include <cctype>

namespace zelto_test::peers {
namespace {

struct SitePage {
    std::string_view path;
    std::string_view title;
    std::string_view text;
};

// A new page needs only another row here: the array's size is deduced and site_page searches all
// rows.
constexpr std::array kPages{
    SitePage{"/pp", "Privacy policy",
             "The local web service keeps the results of this machine's tests on this "
             "machine only; nothing leaves it."},
    SitePage{"/eula", "Terms of use",
             "This is the local stand-in for the terms of use: it runs on loopback beside "
             "the program and promises nothing."},
    SitePage{"/aboutIos", "About",
             "The program measures the speed, browsing and streaming of your connection "
             "against the local measurement servers."},
};

// The "lang" value of a query, letters and '-' only (it is written into the
// page).
std::string language(std::string_view query) {
    std::string found;
    std::size_t at = 0;
    // For "a=1&lang=fr", 11 characters, `at` goes 0, 4, 12 and the loop ends. The min turns a
    // missing "&" into the end of the query.
    while (at <= query.size()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string_view pair = query.substr(at, end - at);
        if (pair.starts_with("lang=")) {
            for (const char c : pair.substr(5)) {
                if (std::isalpha(static_cast<unsigned char>(c)) || c == '-') {
                    found.push_back(c);
                }
            }
        }
        at = end + 1;
    }
    return found.empty() ? "en" : found;
}

}  // namespace

std::optional<std::string> site_page(std::string_view target) {
    const std::size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    // Without this test npos + 1 would wrap to 0 and the path would be read as the query.
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
    for (const SitePage& page : kPages) {
        if (page.path == path) {
            const std::string lang = language(query);
            // `lang` is inserted unescaped, which relies on language() keeping only letters and
            // "-".
            return "<!DOCTYPE html><html lang=\"" + lang +
                   "\"><head><meta charset=\"utf-8\"><title>" + std::string(page.title) +
                   "</title><style>body{font-family:sans-serif;margin:24px;color:#232323}"
                   "</style></head><body><h1>" +
                   std::string(page.title) + "</h1><p>" + std::string(page.text) +
                   "</p><p>Language: " + lang + "</p></body></html>";
        }
    }
    return std::nullopt;
}

}  // namespace zelto_test::peers
