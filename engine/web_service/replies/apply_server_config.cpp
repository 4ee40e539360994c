/*
 * Carries decoded configuration replies into the test settings. Each function pairs the members of
 * one reply block with the settings they feed and leaves most decisions to the helpers of
 * server_values.h. None calls another or keeps state, so blocks can be applied in any order. Only
 * the browse URLs and the stream resolutions need more than a helper call.
 */
#include "engine/web_service/replies/apply_server_config.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/web_service/replies/server_values.h"

namespace web_service {

void apply_download_config(const SpeedDownloadConfig& reply,
                           zelto::pimpl::TestConfigSpeedDownload& settings) {
    assign_threads_if_auto(settings.threads, reply.threads);
    assign_if_auto(settings.duration, reply.duration);
    assign_if_auto(settings.slowStartPeriod, reply.cacheDuration);
    assign_if_auto(settings.fileSize, reply.fileSize);
}

void apply_upload_config(const SpeedUploadConfig& reply,
                         zelto::pimpl::TestConfigSpeedUpload& settings) {
    assign_threads_if_auto(settings.threads, reply.threads);
    assign_if_auto(settings.duration, reply.duration);
    assign_if_auto(settings.slowStartPeriod, reply.cacheDuration);
    assign_if_auto(settings.fileSize, reply.fileSize);
}

void apply_latency_config(const SpeedLatencyConfig& reply,
                          zelto::pimpl::TestConfigSpeedLatency& settings) {
    assign_if_auto(settings.samples, reply.samples);
    assign_if_auto(settings.samplesInterval, reply.interval);
    assign_if_auto(settings.samplesTimeout, reply.timeout);
    // The vocabulary has two words, so whatever is not TcpEc is TcpOc. A third word added there
    // would also end up as TcpOc here, without an error.
    const auto protocol = reply.protocol == LatencyProtocol::TcpEc
                              ? zelto::LatencyProtocolType::TcpEc
                              : zelto::LatencyProtocolType::TcpOc;
    assign_if_auto(settings.protocol, protocol);
}

void apply_browse_config(const BrowseConfig& reply, zelto::pimpl::TestConfigBrowse& settings) {
    assign_if_auto(settings.fcpTimeout, reply.fcpTimeout);
    assign_if_auto(settings.urlTimeout, reply.pageTimeout);
    assign_if_auto(settings.globalTimeout, reply.globalTimeout);
    assign_if_auto(settings.idleTimeBeforeNextUrl, reply.waitBetweenTests);
    assign_if_auto(settings.minTimeBetweenUrlsStarts, reply.minTimeBetweenUrlsStarts);
    // The flag is tested by hand because the element types differ: entries (7, "a") and (3, "b")
    // become the list "a", "b", without the ids. An empty reply list empties the setting.
    if (settings.urls.automatic) {
        std::vector<std::string> urls;
        urls.reserve(reply.urls.size());
        for (const auto& entry : reply.urls) {
            urls.push_back(entry.url);
        }
        // Only the value is written; the automatic flag stays set, so a later reply can replace
        // the list again.
        settings.urls.value = std::move(urls);
    }
}

void apply_stream_config(const StreamConfig& reply, zelto::pimpl::TestConfigStream& settings) {
    assign_if_auto(settings.preloadingTimeout, reply.loadingVideoTimeout);
    assign_if_auto(settings.bufferingTimeout, reply.bufferingVideoTimeout);
    assign_if_auto(settings.skipPerformanceLimit, reply.skipNextVideoPr);
    assign_if_auto(settings.durationLimit, reply.maxPlayingDuration);
    assign_if_auto(settings.minTimeBetweenResolutionsStarts, reply.waitBetweenQualities);
    assign_if_auto(settings.resolutions, reply.playResolutions);
    // Has to follow the assignment, which would otherwise bring back the reply's own order.
    std::ranges::sort(settings.resolutions.value);
}

}  // namespace web_service
