// A certificate that NSS takes for another's duplicate: the subject, issuer
// and serial of a given one, with a key and a signature of its own.
#pragma once

#include <string>

namespace headless_test {

// The PEM of a copy of `pem` (a certificate) whose key is new and whose
// validity ends a day earlier, signed by the new key.
std::string clashing_certificate(const std::string& pem);

}  // namespace headless_test
