// The stream part's samples as the stream steps lay them out: one per
// configured resolution, in the order of the resolution list.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/api/test/test_stream_data.h"
#include "engine/tests/stream/stream_info.h"

namespace test_manager::stream {

// A sample of `resolution` before it is played: `status`, the stream fields
// of streams[resolution] (a resolution the map lacks is added to it with a
// default StreamInfo), the transport "dash" when the run has a manifest, else
// "direct", and every measure 0.
zelto::pimpl::TestStreamSample new_sample(std::uint16_t resolution, StreamMap& streams,
                                          bool hasManifest,
                                          zelto::TestStatusType status = zelto::TestStatusNone);

// The samples of a run whose streams could not be played: exactly one per
// resolution, each a skipped new_sample (1008) of its resolution, except a
// sample that already holds a played result (any status but 1000 and 1008),
// which is kept as it is.
void skip_unplayed_samples(std::vector<zelto::pimpl::TestStreamSample>& samples,
                           const std::vector<std::uint16_t>& resolutions, StreamMap& streams,
                           bool hasManifest);

// Appends, for every resolution of `resolutions` from position
// samples.size() on, a skipped sample (1008) of that resolution with every
// other field empty or 0.
void add_skipped_samples(std::vector<zelto::pimpl::TestStreamSample>& samples,
                         const std::vector<std::uint16_t>& resolutions);

}  // namespace test_manager::stream
