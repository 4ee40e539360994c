// The web player's page and scripts, filled from the templates the web
// service sends with each video. Placeholders are {{NAME}} in upper case,
// found by fixed regular expressions and replaced wherever they occur; text
// around them, and placeholders of other names, are copied unchanged.
//
//   page template            {{VIDEO_ID}}        the video's code, as it is
//   player script template   {{PLATFORM_INFO}}   {"engineVersion","osName",
//                                                 "osVersion","platform","uuid"}
//                            {{FEATURES}}        {"handleEngineStorage":true,
//                                                 "handleReload":true}
//                            {{QUALITIES}}       [{"fastForward":...,"resolution":r}]
//                                                 per configured resolution, in
//                                                 order, fastForward false only
//                                                 for the last; null for none
//                            {{TEST_CONFIG}}     the stream settings the page needs
//   engine-storage template  {{JSON}}            the stored value, escaped
// JSON goes in compact, keys in ascending byte order, non-ASCII as UTF-8. The
// patterns are compiled once, on first use.
#pragma once

#include <cstddef>
#include <regex>
#include <string>
#include <string_view>

#include "engine/api/test_config/test_config_stream_data.h"

namespace test_manager::web_stream {

// Walks the matches of `pattern` in `text` from left to right; each match is
// replaced by replacements[g - firstGroup] for the first group g (from
// firstGroup on) that took part in it. The patterns never match empty text.
template <typename Replacements>
std::string replaceMatches(std::string_view text, const std::regex& pattern,
                           const Replacements& replacements, std::size_t firstGroup) {
    std::string out;
    out.reserve(text.size());
    const char* const end = text.data() + text.size();
    const char* copied = text.data();
    for (std::cregex_iterator match(text.data(), end, pattern), last; match != last; ++match) {
        out.append(copied, (*match)[0].first);
        for (std::size_t group = firstGroup; group < match->size(); ++group) {
            if ((*match)[group].matched) {
                if (group - firstGroup < std::size(replacements)) {
                    out.append(std::string_view(replacements[group - firstGroup]));
                }
                break;
            }
        }
        copied = (*match)[0].second;
    }
    out.append(copied, end);
    return out;
}

// The page template with every {{VIDEO_ID}} replaced by `videoCode`.
std::string fillVideoId(std::string_view pageTemplate, std::string_view videoCode);

// The player script template with its four placeholders filled. A text that
// is not valid UTF-8 makes the JSON writer throw its type_error 316.
std::string renderStreamPage(std::string_view scriptTemplate, const std::string& platform,
                             const std::string& engineVersion, const std::string& osName,
                             const std::string& osVersion, const std::string& uuid,
                             const zelto::pimpl::TestConfigStream& settings);

// The engine-storage script template with every {{JSON}} replaced by `json`
// (escaped by the caller with escapeJsString).
std::string fillJsonPlaceholder(std::string_view storageTemplate, std::string_view json);

// "data:text/html;charset=UTF-8;base64," and the standard Base64 of `html`.
std::string toHtmlDataUrl(std::string_view html);

// `text` ready to stand inside a double-quoted script string: backslash and
// double quote get a backslash before them; line feed, carriage return, U+2028
// and U+2029 (each of which ends a script line) become \n, \r, \u2028, \u2029.
std::string escapeJsString(std::string_view text);

}  // namespace test_manager::web_stream
