/*
 * Converts between UTF-8 and 32-bit wide text, one code point at a time. Encoding picks the byte
 * count from the size of the code point, while decoding reads a lead byte and then checks the
 * continuation bytes it calls for. Neither direction reports an error: what cannot be represented
 * is replaced and the conversion goes on.
 */
#include "engine/runtime/utils/wide_text.h"

#include <cstdint>
#include <cwchar>

namespace utils {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The replacement happens before the length is chosen, so an invalid value is written as the three
// bytes of U+FFFD.
void append_utf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        cp = kReplacement;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, which gives the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string wide_to_narrow(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // Going through an unsigned 32-bit value turns a negative wchar_t into a number above
        // 0x10FFFF, which append_utf8 replaces.
        append_utf8(out, static_cast<char32_t>(static_cast<std::uint32_t>(c)));
    }
    return out;
}

std::string wide_to_utf8(const wchar_t* text) {
    return text == nullptr ? std::string() : wide_to_narrow(std::wstring_view(text));
}

std::wstring utf8_to_wide(std::string_view text) {
    // Each malformed sequence becomes one U+FFFD and decoding resumes at the
    // first byte that did not fit it (the "maximal subpart" rule), so one bad
    // byte never swallows the valid character after it.
    std::wstring out;
    // Enough for any input, since a byte yields at most one wide character.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            continue;
        }
        int continuation = 0;
        char32_t cp = 0;
        // The allowed range for the next continuation byte; some lead bytes narrow it for the
        // first one.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            cp = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            cp = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong forms
            high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        } else {
            // A stray continuation byte (80 to BF), C0, C1 or anything from F5 up cannot start a
            // character.
            out += static_cast<wchar_t>(kReplacement);
            continue;
        }
        bool complete = true;
        for (int k = 0; k < continuation; ++k) {
            // The index moves on only after a byte has been accepted. In E2 82 41 the 41 does not
            // fit, so E2 82 becomes one U+FFFD and 41 is then read as "A".
            const auto byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
            if (i >= text.size() || byte < low || byte > high) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (byte & 0x3F);
            ++i;
            // The narrowed range applied to the first continuation byte alone; later ones may be
            // anything from 80 to BF.
            low = 0x80;
            high = 0xBF;
        }
        out += static_cast<wchar_t>(complete ? cp : kReplacement);
    }
    return out;
}

}  // namespace utils
