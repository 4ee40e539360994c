/*
 * Links the peers once they are built: the web service learns of the measurement server and the
 * pages, and of the streams peer only when a media folder was given.
 */
#include "support/local_services.h"

#include <utility>

namespace zelto_test {

LocalServices::LocalServices(std::string media_folder, peers::WebServicePeerOptions web_service)
    : streams_(media_folder.empty()
                   ? nullptr
                   : std::make_unique<peers::StreamsPeer>(
                         peers::StreamsPeerOptions{std::move(media_folder), nullptr})),
      web_service_(web_service) {
    web_service_.set_measurement_servers(measurement_);
    web_service_.set_browse_pages(pages_);
    if (streams_) {
        web_service_.set_stream_media(*streams_);
    }
}

}  // namespace zelto_test
