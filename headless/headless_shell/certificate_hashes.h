// Trust for the test peers' CA: chromium has no way to add a root for one
// run, but it accepts certificate errors for chains holding a listed public
// key. The shell lists the keys of the CA file named by ZELTO_EXTRA_CA_FILE;
// the server must send the CA in its chain for chromium to see the key.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace headless_shell {

// Base64 SHA-256 of the SubjectPublicKeyInfo of every certificate in the PEM
// text, in file order. An error when the text holds none.
std::expected<std::vector<std::string>, std::string> public_key_hashes(std::string_view pem);

// "--ignore-certificate-errors-spki-list=<h1>,<h2>..." for the PEM file at
// `path`; an error text when it cannot be read or holds no certificate.
std::expected<std::string, std::string> spki_list_switch(const std::string& path);

}  // namespace headless_shell
