/*
 * Builds the sample records of the stream part, where sample i belongs to resolution i of the
 * configured list. skip_unplayed_samples() rewrites the list through new_sample() but leaves
 * finished results alone, while add_skipped_samples() only extends it and copies no stream
 * details.
 */
#include "engine/tests/stream/stream_samples.h"

namespace test_manager::stream {

zelto::pimpl::TestStreamSample new_sample(std::uint16_t resolution, StreamMap& streams,
                                          bool hasManifest, zelto::TestStatusType status) {
    const StreamInfo& info = streams[resolution];
    zelto::pimpl::TestStreamSample sample;
    sample.status = status;
    sample.resolution = resolution;
    sample.width = static_cast<std::uint16_t>(info.width);
    sample.height = static_cast<std::uint16_t>(info.height);
    sample.fps = info.fps;
    sample.transport = hasManifest ? "dash" : "direct";
    sample.codec = info.codec.value_or("");
    sample.codecId = info.codecId;
    sample.codecFeatures = info.codecFeatures.value_or("");
    return sample;
}

void skip_unplayed_samples(std::vector<zelto::pimpl::TestStreamSample>& samples,
                           const std::vector<std::uint16_t>& resolutions, StreamMap& streams,
                           bool hasManifest) {
    // Cuts surplus samples or adds default ones, so that index i is valid in both lists throughout
    // the loop.
    samples.resize(resolutions.size());
    for (std::size_t i = 0; i < resolutions.size(); ++i) {
        zelto::pimpl::TestStreamSample& sample = samples[i];
        // A player that failed part-way has already measured the first ones.
        if (sample.status != zelto::TestStatusNone && sample.status != zelto::TestStatusSkip) {
            continue;
        }
        sample = new_sample(resolutions[i], streams, hasManifest, zelto::TestStatusSkip);
    }
}

void add_skipped_samples(std::vector<zelto::pimpl::TestStreamSample>& samples,
                         const std::vector<std::uint16_t>& resolutions) {
    // Starting at the current size leaves existing samples untouched: with 2 samples and 5
    // resolutions, positions 2, 3 and 4 are appended, and with 5 or more samples nothing happens.
    for (std::size_t i = samples.size(); i < resolutions.size(); ++i) {
        zelto::pimpl::TestStreamSample sample;
        sample.status = zelto::TestStatusSkip;
        sample.resolution = resolutions[i];
        samples.push_back(std::move(sample));
    }
}

}  // namespace test_manager::stream
