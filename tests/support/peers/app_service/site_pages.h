// The maker's web site as the desktop program's web views reach it: the
// privacy policy ("/pp"), the terms ("/eula") and the about page
// ("/aboutIos"), each a small HTML page of our own that names the language
// asked for ("lang" in the query). Anything else is not a site page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelto_test::peers {

// The page for `target` (path and query), or none when the path is not one
// of the site's pages.
std::optional<std::string> site_page(std::string_view target);

}  // namespace zelto_test::peers
