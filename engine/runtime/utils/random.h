// Random texts of letters and digits, and the per-thread generator behind the
// non-cryptographic ones.
#pragma once

#include <cstddef>
#include <expected>
#include <random>
#include <string>

namespace utils {

// 16 characters of a-z, A-Z, 0-9 drawn from std::random_device; the error is
// the device's exception text.
std::expected<std::string, std::string> random_alnum_string();

// `length` characters of a-z, A-Z, 0-9 drawn from thread_generator().
std::string random_string(std::size_t length);
// Overwrites every character of `text` the same way; its buffer stays (and
// with it the allocator arena it came from).
void fill_random_string(std::string& text);

// The calling thread's generator, seeded once, on the thread's first call, from
// the operating system's random source: threads, processes and machines draw
// independent sequences. Not for secrets.
std::mt19937& thread_generator();

}  // namespace utils
