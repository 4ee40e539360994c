// Trust for the authorities of ZELTO_EXTRA_CA_FILE in chromium. Chromium on
// Linux trusts, besides its own roots, the authorities that the NSS database
// in its home folder ($HOME/.pki/nssdb) marks as trusted for TLS servers. The
// shell gives chromium a home of its own inside the profile, whose database
// holds the file's certificates and nothing else, so that a chain signed by
// one of them is verified like any other: signatures, names and dates.
//
// (Chromium's switch that lists public keys to accept does not do: it waives
// every check for a chain that merely carries a listed certificate, and an
// authority's certificate is public, so any server could present it.)
#pragma once

#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace headless_shell {

// The certificates of a PEM text, DER each, in text order. An error when the
// text holds none.
std::expected<std::vector<std::string>, std::string> pem_certificates(std::string_view pem);

// The same for the PEM file at `path`; the error names the file.
std::expected<std::vector<std::string>, std::string> read_pem_certificates(
    const std::filesystem::path& path);

// Makes an NSS database in `folder` (which exists) that trusts each of
// `certificates` (DER) as an authority for TLS servers. The error is NSS's
// error name with what failed.
std::expected<void, std::string> write_trust_database(const std::filesystem::path& folder,
                                                      std::span<const std::string> certificates);

}  // namespace headless_shell
