// The ten services of the web service, keyed by their request record: the
// service name (the last segment of the call's URL), the reply record it
// answers with, and whether the body carries the token.
//
//   web_service::Service<hello::Request>::name   "hello"
//   web_service::ReplyOf<hello::Request>         hello::Response
//
// Only "authentication" goes without a token.
#pragma once

#include <string_view>

#include "engine/web_service/replies/authentication_reply.h"
#include "engine/web_service/replies/browse_config_reply.h"
#include "engine/web_service/replies/get_pool_list_reply.h"
#include "engine/web_service/replies/get_servers_reply.h"
#include "engine/web_service/replies/hello_reply.h"
#include "engine/web_service/replies/net_info_reply.h"
#include "engine/web_service/replies/save_result_reply.h"
#include "engine/web_service/replies/stream_config_reply.h"
#include "engine/web_service/replies/streams_reply.h"
#include "engine/web_service/requests/authentication_request.h"
#include "engine/web_service/requests/get_browse_config_request.h"
#include "engine/web_service/requests/get_pool_list_request.h"
#include "engine/web_service/requests/get_servers_request.h"
#include "engine/web_service/requests/get_stream_config_request.h"
#include "engine/web_service/requests/get_streams_mpd_request.h"
#include "engine/web_service/requests/get_streams_request.h"
#include "engine/web_service/requests/hello_request.h"
#include "engine/web_service/requests/net_info_request.h"
#include "engine/web_service/requests/save_result_request.h"

namespace web_service {

// Ties each request type to its service at compile time, so the name, the reply type and the token
// rule cannot drift apart. The primary template is only declared; the macro below writes the
// specializations, and a request type without one fails to compile wherever its Reply or name is
// used. ReplyOf and the two concepts read these traits, and the concepts choose between the two
// request overloads of WebServiceClient.
template <class Request>
struct Service;

// Expands to a full specialization whose members are a type alias and two constants, so no Service
// object is needed. The last brace has no semicolon; each use supplies it.
#define ZELTO_WEB_SERVICE(request_type, reply_type, service_name, carries_token) \
    template <>                                                                  \
    struct Service<request_type> {                                               \
        using Reply = reply_type;                                                \
        static constexpr std::string_view name = service_name;                   \
        static constexpr bool with_token = carries_token;                        \
    }

// The token store obtains its token through this exchange, so it must not wait for one itself.
ZELTO_WEB_SERVICE(authentication::Request, authentication::AuthenticationResult, "authentication",
                  false);
ZELTO_WEB_SERVICE(hello::Request, hello::Response, "hello", true);
// Counts as a TokenService, yet ManagedService excludes it by type, which keeps it out of
// WebServiceManager::request.
ZELTO_WEB_SERVICE(net_info::Request, net_info::Response, "netInfo", true);
ZELTO_WEB_SERVICE(get_pool_list::Request, get_pool_list::Response, "getPoolList", true);
ZELTO_WEB_SERVICE(get_servers::Request, get_servers::Response, "getServers", true);
ZELTO_WEB_SERVICE(get_browse_config::Request, get_browse_config::Response, "getBrowseConfig", true);
ZELTO_WEB_SERVICE(get_stream_config::Request, get_stream_config::Response, "getStreamConfig", true);
ZELTO_WEB_SERVICE(get_streams::Request, get_streams::Response, "getStreams", true);
ZELTO_WEB_SERVICE(get_streams_mpd::Request, get_streams_mpd::Response, "getStreamsMpd", true);
// WebServiceClient::transfer_timeout_ms compares against this name to grant the longer answer
// time.
ZELTO_WEB_SERVICE(save_result::Request, save_result::Response, "saveResult", true);

#undef ZELTO_WEB_SERVICE

template <class Request>
using ReplyOf = typename Service<Request>::Reply;

template <class Request>
concept TokenService = Service<Request>::with_token;

// Written against the trait, not as the negation of TokenService: a type without a specialization
// then satisfies neither concept, whereas the negation would accept it.
template <class Request>
concept TokenlessService = !Service<Request>::with_token;

}  // namespace web_service
