// The fixed values of the HTTP client: protocol version, time-outs, retries,
// buffer sizes and the bounds that keep a hostile server from exhausting
// memory. Nothing changes them at run time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace network::http::defaults {

// Every request speaks HTTP/1.1.
inline constexpr std::uint32_t kVersionMajor = 1;
inline constexpr std::uint32_t kVersionMinor = 1;

// Session time-outs: the connect (with the TLS handshake) and the name resolution.
inline constexpr std::chrono::milliseconds kConnectTimeout{15000};
inline constexpr std::chrono::milliseconds kResolveTimeout{15000};

// Retries after the first attempt.
inline constexpr std::uint16_t kRetryCount = 0;

// Socket transfer buffers.
inline constexpr std::int32_t kReadBufferSize = 4096;
inline constexpr std::int32_t kWriteBufferSize = 4096;

// Largest response head (status line, header lines and the empty line), and
// largest trailer section of a chunked body, that the parser collects.
inline constexpr std::size_t kMaxResponseHeadSize = 64 * 1024;

// Largest chunk-size line (size, extensions and line end).
inline constexpr std::size_t kMaxChunkSizeLine = 4096;

}  // namespace network::http::defaults
