// network::http::header_names: the spelling of the well-known header names.
// Response headers compare names ignoring case; request headers keep the
// spelling they were set with.
#pragma once

#include <string_view>

namespace network::http::header_names {

inline constexpr std::string_view kAccept = "Accept";
inline constexpr std::string_view kAcceptCharset = "Accept-Charset";
// Naming a coding here lets the server compress the body; StreamResponse writes the bytes it is
// given and decodes nothing.
inline constexpr std::string_view kAcceptEncoding = "Accept-Encoding";
inline constexpr std::string_view kAcceptLanguage = "Accept-Language";
inline constexpr std::string_view kAcceptRanges = "Accept-Ranges";
inline constexpr std::string_view kAccessControlAllowCredentials =
    "Access-Control-Allow-Credentials";
inline constexpr std::string_view kAccessControlAllowHeaders = "Access-Control-Allow-Headers";
inline constexpr std::string_view kAccessControlAllowMethods = "Access-Control-Allow-Methods";
inline constexpr std::string_view kAccessControlAllowOrigin = "Access-Control-Allow-Origin";
inline constexpr std::string_view kAccessControlExposeHeaders = "Access-Control-Expose-Headers";
inline constexpr std::string_view kAccessControlMaxAge = "Access-Control-Max-Age";
inline constexpr std::string_view kAge = "Age";
inline constexpr std::string_view kAllow = "Allow";
// The value appears in clear in head() and headers(), so logging either one would reveal
// credentials.
inline constexpr std::string_view kAuthorization = "Authorization";
inline constexpr std::string_view kCacheControl = "Cache-Control";
// A comma-separated list, as in "keep-alive, Upgrade": look for an entry with has_token, not by
// comparing the whole value.
inline constexpr std::string_view kConnection = "Connection";
inline constexpr std::string_view kKeepAlive = "Keep-Alive";
inline constexpr std::string_view kContentDisposition = "Content-Disposition";
inline constexpr std::string_view kContentEncoding = "Content-Encoding";
inline constexpr std::string_view kContentLanguage = "Content-Language";
// BodyRequest does not add it. The value has to equal the number of bytes from the stream's
// position at construction to its end.
inline constexpr std::string_view kContentLength = "Content-Length";
inline constexpr std::string_view kContentLocation = "Content-Location";
inline constexpr std::string_view kContentRange = "Content-Range";
inline constexpr std::string_view kContentType = "Content-Type";
// HeaderMap holds one value per name, so several cookies have to share one value, separated by ";
// ".
inline constexpr std::string_view kCookie = "Cookie";
inline constexpr std::string_view kDate = "Date";
inline constexpr std::string_view kETag = "ETag";
inline constexpr std::string_view kExpect = "Expect";
inline constexpr std::string_view kExpires = "Expires";
inline constexpr std::string_view kFrom = "From";
// Derived from the URL by the BaseRequest constructor; setting it again overrides the derived
// value.
inline constexpr std::string_view kHost = "Host";
inline constexpr std::string_view kIfMatch = "If-Match";
inline constexpr std::string_view kIfModifiedSince = "If-Modified-Since";
inline constexpr std::string_view kIfNoneMatch = "If-None-Match";
inline constexpr std::string_view kIfRange = "If-Range";
inline constexpr std::string_view kIfUnmodifiedSince = "If-Unmodified-Since";
inline constexpr std::string_view kLastModified = "Last-Modified";
inline constexpr std::string_view kLink = "Link";
// The value may be a relative reference, which has to be resolved against the URL of the request.
inline constexpr std::string_view kLocation = "Location";
inline constexpr std::string_view kMaxForwards = "Max-Forwards";
inline constexpr std::string_view kOrigin = "Origin";
inline constexpr std::string_view kPragma = "Pragma";
inline constexpr std::string_view kProxyAuthenticate = "Proxy-Authenticate";
inline constexpr std::string_view kProxyAuthorization = "Proxy-Authorization";
inline constexpr std::string_view kRange = "Range";
// The standard itself uses this spelling; "Referrer" would be a different header that servers do
// not look for.
inline constexpr std::string_view kReferer = "Referer";
inline constexpr std::string_view kRetryAfter = "Retry-After";
inline constexpr std::string_view kSecWebSocketAccept = "Sec-WebSocket-Accept";
inline constexpr std::string_view kSecWebSocketKey = "Sec-WebSocket-Key";
inline constexpr std::string_view kSecWebSocketProtocol = "Sec-WebSocket-Protocol";
inline constexpr std::string_view kSecWebSocketVersion = "Sec-WebSocket-Version";
inline constexpr std::string_view kServer = "Server";
// Comes once per cookie, and its Expires date contains a comma, so has_token does not suit it; go
// through the repeated entries in ResponseHeaders instead.
inline constexpr std::string_view kSetCookie = "Set-Cookie";
inline constexpr std::string_view kStrictTransportSecurity = "Strict-Transport-Security";
inline constexpr std::string_view kTE = "TE";
inline constexpr std::string_view kTrailer = "Trailer";
// A chunked body carries its own length, so this is not sent together with Content-Length.
inline constexpr std::string_view kTransferEncoding = "Transfer-Encoding";
// Takes effect only when Connection also lists "Upgrade", which means replacing the "keep-alive"
// that BaseRequest sets.
inline constexpr std::string_view kUpgrade = "Upgrade";
inline constexpr std::string_view kUserAgent = "User-Agent";
inline constexpr std::string_view kVary = "Vary";
inline constexpr std::string_view kVia = "Via";
inline constexpr std::string_view kWwwAuthenticate = "WWW-Authenticate";

}  // namespace network::http::header_names
