// Merging an accepted "getBrowseConfig" reply into the running test: the
// browse settings the host left automatic take the reply's values, and the
// run gets its list of pages to load.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "engine/api/test_config/test_config_browse_data.h"
#include "engine/web_service/builders/browse_page.h"
#include "engine/web_service/replies/browse_config_reply.h"

namespace web_service::builders {

// `reply_pages` are the reply's "URLs", already parsed, in reply order.
// Each time limit is overwritten only while its Auto flag is set, the minimum
// time between page starts only when the reply has it. With `urlsAuto` set,
// `urls` becomes the reply's addresses and the result is a copy of
// `reply_pages`; with it clear, the result is built from `urls`, each page's
// id its position. The result replaces the run's page list.
//
// Fails with the parser's text at the first configured address that does not
// parse; the time limits are merged by then, `urls` is left as it was, and
// the run keeps its former pages.
std::expected<std::vector<BrowsePage>, std::string> apply_browse_config(
    zelto::pimpl::TestConfigBrowse& config, const BrowseConfig& reply,
    const std::vector<BrowsePage>& reply_pages);

}  // namespace web_service::builders
