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

// A certificate that NSS would not take into the database, such as a second
// one with the issuer and serial of one it holds.
struct RefusedAuthority {
    std::size_t number = 0;  // its place in the list, from 1
    std::string subject;     // RFC 2253, or empty when OpenSSL cannot read it either
    std::string serial;      // hexadecimal
    std::string error;       // NSS's error name
};

// "certificate 2 (CN=x,O=y, serial 01) left out: SEC_ERROR_..."
std::string describe(const RefusedAuthority& refused);

// Makes an NSS database in `folder` (which exists) that trusts each of
// `certificates` (DER) as an authority for TLS servers. A certificate that
// NSS refuses is left out and listed in the answer, in list order; the others
// are trusted all the same, so that one bad certificate in a file costs only
// what it signed (the same certificate given twice is no refusal). The
// error (the database itself failed) is NSS's error name with what failed.
std::expected<std::vector<RefusedAuthority>, std::string> write_trust_database(
    const std::filesystem::path& folder, std::span<const std::string> certificates);

}  // namespace headless_shell
