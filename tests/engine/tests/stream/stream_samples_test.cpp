// The samples the stream steps lay out: a new sample from the run's streams,
// and the skipped list of a run whose streams could not be played.
#include "engine/tests/stream/stream_samples.h"

#include <gtest/gtest.h>

namespace test_manager::stream {
namespace {

StreamMap listed_720() {
    StreamMap streams;
    StreamInfo& info = streams[720];
    info.codecId = "avc1.64001f";
    info.codec = "h264 high";
    info.codecFeatures = "10bit";
    info.fps = 60;
    info.width = 1280;
    info.height = 70000;  // more than a sample holds
    return streams;
}

TEST(StreamSamplesTest, ANewSampleTakesItsStreamFields) {
    StreamMap streams = listed_720();

    const auto sample = new_sample(720, streams, true);

    EXPECT_EQ(sample.status, zelto::TestStatusNone);
    EXPECT_EQ(sample.resolution, 720);
    EXPECT_EQ(sample.width, 1280);
    EXPECT_EQ(sample.height, static_cast<std::uint16_t>(70000));
    EXPECT_EQ(sample.fps, 60);
    EXPECT_EQ(sample.transport, "dash");
    EXPECT_EQ(sample.codec, "h264 high");
    EXPECT_EQ(sample.codecId, "avc1.64001f");
    EXPECT_EQ(sample.codecFeatures, "10bit");
    EXPECT_TRUE(sample.serverHost.empty());

    // A resolution the streams do not list is added to them, empty.
    const auto unlisted = new_sample(1080, streams, false, zelto::TestStatusSkip);
    EXPECT_EQ(unlisted.status, zelto::TestStatusSkip);
    EXPECT_EQ(unlisted.transport, "direct");
    EXPECT_EQ(unlisted.width, 0);
    EXPECT_TRUE(unlisted.codec.empty());
    EXPECT_TRUE(streams.contains(1080));
}

TEST(StreamSamplesTest, UnplayedSamplesBecomeOneSkippedSamplePerResolution) {
    StreamMap streams = listed_720();
    std::vector<zelto::pimpl::TestStreamSample> samples(1);
    samples[0].status = zelto::TestStatusTimeout;  // measured before a failure
    samples[0].resolution = 360;
    samples[0].loadingTime = 900;

    skip_unplayed_samples(samples, {360, 720, 1080}, streams, false);

    ASSERT_EQ(samples.size(), 3U);
    EXPECT_EQ(samples[0].status, zelto::TestStatusTimeout);
    EXPECT_EQ(samples[0].loadingTime, 900U);
    EXPECT_EQ(samples[1], new_sample(720, streams, false, zelto::TestStatusSkip));
    EXPECT_EQ(samples[2].status, zelto::TestStatusSkip);
    EXPECT_EQ(samples[2].resolution, 1080);

    skip_unplayed_samples(samples, {144}, streams, false);
    ASSERT_EQ(samples.size(), 1U);
    EXPECT_EQ(samples[0].status, zelto::TestStatusTimeout);  // kept, surplus dropped
}

}  // namespace
}  // namespace test_manager::stream
