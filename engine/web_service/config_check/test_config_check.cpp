/*
 * Decides whether a whole configuration can be run and forces file transfers onto one thread.
 * check_test_config runs the range checks, then one helper for each group of related settings, and
 * returns the first failure. The thread count is written midway, so a configuration refused by a
 * later step may already have been changed.
 */
#include "engine/web_service/config_check/test_config_check.h"

#include <cstdint>

#include "engine/runtime/events/event_rows.h"
#include "engine/web_service/config_check/range_checks.h"

namespace web_service::config_check {

namespace {

using event::compact_index;

// A file transfer runs on one connection: a fixed count above 1 is refused,
// anything else is forced to 1.
CheckResult single_thread(zelto::pimpl::Setting<std::uint8_t>& threads, event::EventId failure) {
    // The automatic flag is left as it was: an automatic count of 4 becomes 1 and stays automatic.
    // A fixed 0 does not get here, because validate refuses it first.
    if (!threads.automatic && threads.value > 1) {
        return std::unexpected(failure);
    }
    threads.value = 1;
    return {};
}

CheckResult check_file_transfer(zelto::pimpl::TestConfig& config) {
    // Only the thread count of the direction being transferred is touched; the other direction
    // keeps its own.
    switch (config.type.value) {
        case zelto::TestType::SpeedDownloadFile:
            return single_thread(
                config.speed.download.threads,
                compact_index(zelto::ZeltoEventTestConfigSpeedDownloadThreadsError));
        case zelto::TestType::SpeedUploadFile:
            return single_thread(config.speed.upload.threads,
                                 compact_index(zelto::ZeltoEventTestConfigSpeedUploadThreadsError));
        default:
            return {};
    }
}

CheckResult check_browse_budget(const zelto::pimpl::TestConfigBrowse& browse) {
    const std::uint32_t global = browse.globalTimeout.value;
    // The limits are 32-bit values and so is their budget: the product wraps.
    const std::uint32_t idle_total =
        static_cast<std::uint32_t>(browse.urls.value.size()) * browse.idleTimeBeforeNextUrl.value;
    // Equality is refused too: 10 urls with an idle time of 1000 give 10000, so a globalTimeout of
    // 10000 fails and 10001 passes this half of the test. Without urls the total is 0.
    if (idle_total >= global || browse.minTimeBetweenUrlsStarts.value >= global) {
        return std::unexpected(compact_index(zelto::ZeltoEventTestConfigBrowseGlobalTimeoutError));
    }
    if (browse.urlTimeout.value >= global) {
        return std::unexpected(compact_index(zelto::ZeltoEventTestConfigBrowseUrlTimeoutError));
    }
    // Past this point fcpTimeout < urlTimeout < globalTimeout holds, for example 500, 1000 and
    // 10000.
    if (browse.fcpTimeout.value >= browse.urlTimeout.value) {
        return std::unexpected(compact_index(zelto::ZeltoEventTestConfigBrowseFcpTimeoutError));
    }
    return {};
}

CheckResult check_stream_choice(const zelto::pimpl::TestConfigStream& stream) {
    if (!stream.resolutions.automatic && stream.provider.value == zelto::StreamProviderType::Url) {
        return std::unexpected(compact_index(zelto::ZeltoEventTestConfigStreamResolutionsError));
    }
    // Compares the flags, not the texts: a fixed but empty code beside a fixed provider passes.
    if (stream.provider.automatic != stream.code.automatic) {
        return std::unexpected(compact_index(zelto::ZeltoEventTestConfigStreamCodeError));
    }
    return {};
}

}  // namespace

CheckResult check_test_config(zelto::pimpl::TestConfig& config, bool extended_parameters_read) {
    // Gives the same event as metadata that is too long, so the event alone does not tell the two
    // cases apart.
    if (!extended_parameters_read) {
        return std::unexpected(compact_index(zelto::ZeltoEventTestConfigMetadataInvalid));
    }
    if (auto result = validate(config); !result) {
        return result;
    }
    if (auto result = check_file_transfer(config); !result) {
        return result;
    }
    if (auto result = check_browse_budget(config.browse); !result) {
        return result;
    }
    return check_stream_choice(config.stream);
}

}  // namespace web_service::config_check
