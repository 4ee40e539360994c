// Placeholders of injection scripts, and the wait script's "not ready yet".
//
// Before a command runs, its scripts are filled: each {{NAME}} below is
// replaced everywhere by its text, inserted as it is (no quoting):
//
//   {{OS_NAME}}             the operating system's name given by the caller
//   {{OS_VERSION}}          its version
//   {{PLATFORM}}            desktop
//   {{FEATURES}}            HANDLE_RELOAD,FORCE_RELOAD_ONCE
//   {{INJECTION_RETURN_n}}  the answer of command n (from 0) of the current pass
//
// Only these exact upper-case names are placeholders; any other double-brace
// text stays. Inserted texts are not searched again.
#pragma once

#include <expected>
#include <string>
#include <vector>

namespace browser::injection {

// The fill failed: an {{INJECTION_RETURN_n}} whose n is not below the number
// of earlier answers (logged on "browser.injection") or does not fit 64 bits.
struct FillFailure {};

std::expected<std::string, FillFailure> fillInjectionPlaceholders(
    const std::string& script, const std::vector<std::string>& results, const std::string& osName,
    const std::string& osVersion);

// True when a wait script answered that it has nothing yet: null followed only
// by white space. An empty answer means the same to the caller, but is not
// covered here.
bool isNullResult(const std::string& text);

}  // namespace browser::injection
