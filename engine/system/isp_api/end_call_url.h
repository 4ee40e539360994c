// The end call's URL, built from the start call's reply once the start call
// has been answered.
//
// For the API profile "FR-ARCEP-V1" (apiSpec) the configured end URL holds
// the placeholder "{UNIQUE_ID}", which is replaced by the member "id" of the
// start reply's JSON body, percent-encoded so that any id stays one URL
// component. Every other profile uses the configured end URL as it is.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "engine/system/isp_api/isp_api_run.h"

namespace isp_api {

inline constexpr std::string_view kArcepSpec = "FR-ARCEP-V1";
inline constexpr std::string_view kUniqueIdPlaceholder = "{UNIQUE_ID}";

// The text member "id" of a JSON object text; the JSON library's message when
// the text is not JSON, has no "id", or "id" is not a text.
std::expected<std::string, std::string> read_id_field(std::string_view body);

// Every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%XX".
std::string percent_encode(std::string_view text);

// Without an end call: nothing. "FR-ARCEP-V1": the first placeholder of
// endUrl is replaced by the encoded id (no placeholder: nothing more happens;
// no usable id: the error is logged on "step" and nothing more happens).
// Then endUrl is parsed: on success it becomes the end call's URL and
// endReady is set; otherwise the parser's text is logged on "step".
void updateEndCallUrl(std::string_view startBody, web_service::IspApiRun& run);

}  // namespace isp_api
