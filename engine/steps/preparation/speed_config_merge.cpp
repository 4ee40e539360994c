/*
 * Copies a reply's speed configuration into the test's settings and the run state, one block for
 * each phase that the type mask selects. Within the download and upload blocks the reply is
 * applied first and the run's extended parameters last, so the latter win. A phase whose bits are
 * clear keeps its settings and tuning as they were.
 */
#include "engine/steps/preparation/speed_config_merge.h"

#include "engine/web_service/replies/apply_server_config.h"
#include "engine/web_service/replies/server_values.h"

namespace test_manager::step {

namespace {

void override_upload(const test::ExtendedUploadParameters& extended, test::UploadTuning& tuning,
                     zelto::pimpl::TestConfigSpeedUpload& upload) {
    web_service::assign_if_set(tuning.maxThreads, extended.maxThreads);
    web_service::assign_if_set(tuning.globalPartSize, extended.globalPartSize);
    web_service::assign_if_set(tuning.elapsedTimeThreshold, extended.elapsedTimeThreshold);
    web_service::assign_if_set(tuning.bitrateThreshold, extended.bitrateThreshold);
    web_service::assign_if_set(tuning.connectionTimeThreshold, extended.connectionTimeThreshold);
    // Only the value is passed, not the automatic flag, so a thread count fixed by the host is
    // overridden too.
    web_service::assign_threads_if_set(upload.threads.value, extended.threads);
}

}  // namespace

void merge_speed_config(const web_service::SpeedConfig& reply, std::uint32_t test_type_mask,
                        zelto::pimpl::TestConfigSpeed& speed, test::RunState& run) {
    const auto& extended = run.extendedParameters;
    // Either bit selects the block: mask 36 (32 + 4) merges download and latency but skips upload.
    if ((test_type_mask & (kMaskDownload | kMaskDownloadFile)) != 0) {
        web_service::apply_download_config(reply.download, speed.download);
        if (extended && extended->download) {
            web_service::assign_threads_if_set(speed.download.threads.value,
                                               extended->download->threads);
        }
    }
    if ((test_type_mask & (kMaskUpload | kMaskUploadFile)) != 0) {
        web_service::apply_upload_config(reply.upload, speed.upload);
        // The whole struct is replaced, so fields not named here, such as globalPartSize, return
        // to their defaults. This has to precede override_upload(), whose values it would
        // otherwise wipe.
        run.upload = test::UploadTuning{
            .maxBlockSize = reply.upload.maxBlockSize,
            .maxThreads = reply.upload.threadsMax,
            .randomBufferSize = reply.upload.randomBufferSize,
        };
        if (extended && extended->upload) {
            override_upload(*extended->upload, run.upload, speed.upload);
        }
    }
    if ((test_type_mask & kMaskLatency) != 0) {
        web_service::apply_latency_config(reply.latency, speed.latency);
        run.latencyThreshold = reply.latency.tasThreshold;
        run.latencyMinimalWindow = reply.latency.minimalWindowOrDefault();
    }
}

}  // namespace test_manager::step
