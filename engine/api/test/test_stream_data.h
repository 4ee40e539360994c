// zelto::pimpl::TestStream and zelto::pimpl::TestStreamSample: the data of the
// streaming part and its field lists; the samples are held by value.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/stream_provider_type.h"
#include "engine/api/test/test_stream.h"
#include "engine/api/test_status_type.h"

namespace zelto::pimpl {

// Holds the measured values behind the two public stream records and tells the generic record code
// how to walk them. Each record has a plain struct, a record_fields overload that pairs JSON names
// with its members, and a record_data specialization that leads from the public class to the
// struct. The sample is defined first because the streaming data keeps a vector of samples and
// compares them by value. A new value needs both a member and a list entry: without the entry it
// is stored and compared, but the field list does not carry it.
struct TestStreamSample {
    TestStatusType status = TestStatusNone;
    double progress = 0;
    std::string serverHost;
    std::uint16_t resolution = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t fps = 0;
    std::string transport;
    std::string codec;
    std::string codecId;
    std::string codecFeatures;
    std::uint32_t loadingTime = 0;
    std::uint32_t bufferingTime = 0;
    std::uint16_t bufferingCount = 0;
    std::uint32_t playingTime = 0;
    double performanceRate = 0;
    std::uint64_t bytesTransferred = 0;
    // Permission to change this data, not a measurement, so record_fields leaves it out.
    bool editable = false;

    // The defaulted comparison covers editable too: equal measurements with different flags are
    // unequal.
    friend bool operator==(const TestStreamSample&, const TestStreamSample&) = default;
};

// The parameter is an empty tag that carries only the type, so the list is available without a
// data object, and argument-dependent lookup finds the overload through the struct's namespace.
constexpr auto record_fields(std::type_identity<TestStreamSample>) {
    using S = TestStreamSample;
    return std::tuple{
        field("status", &S::status),
        field("progress", &S::progress),
        field("serverHost", &S::serverHost),
        field("resolution", &S::resolution),
        field("width", &S::width),
        field("height", &S::height),
        field("fps", &S::fps),
        field("transport", &S::transport),
        field("codec", &S::codec),
        field("codecId", &S::codecId),
        field("codecFeatures", &S::codecFeatures),
        field("loadingTime", &S::loadingTime),
        field("bufferingTime", &S::bufferingTime),
        field("bufferingCount", &S::bufferingCount),
        field("playingTime", &S::playingTime),
        field("performanceRate", &S::performanceRate),
        field("bytesTransferred", &S::bytesTransferred),
    };
}

// Inside pimpl the unqualified name means the data struct, so the public class has to be written
// with zelto:: in front.
template <>
struct record_data<zelto::TestStreamSample> {
    using type = TestStreamSample;
};

struct TestStream {
    TestStatusType status = TestStatusNone;
    std::uint8_t ipDefaultStack = 0;
    std::string player;
    std::string playerVersion;
    StreamProviderType provider = StreamProviderType::None;
    std::string code;
    std::uint32_t videoId = 0;
    double globalProgress = 0;
    double currentPlayingProgress = 0;
    double currentLoadingProgress = 0;
    std::uint32_t timeBeforeNextResolution = 0;
    std::uint32_t timeElapsed = 0;
    double performanceRateAverage = 0;
    std::uint64_t bytesTransferred = 0;
    // Growing or replacing the vector can move its elements, so addresses of samples taken earlier
    // must not be used afterwards.
    std::vector<TestStreamSample> samples;
    bool editable = false;

    // Samples are compared in order, element by element. A performanceRateAverage that is not a
    // number makes the result false even against an exact copy.
    friend bool operator==(const TestStream&, const TestStream&) = default;
};

constexpr auto record_fields(std::type_identity<TestStream>) {
    using S = TestStream;
    return std::tuple{
        field("status", &S::status),
        field("ipDefaultStack", &S::ipDefaultStack),
        field("player", &S::player),
        field("playerVersion", &S::playerVersion),
        field("provider", &S::provider),
        field("code", &S::code),
        field("videoId", &S::videoId),
        field("globalProgress", &S::globalProgress),
        field("currentPlayingProgress", &S::currentPlayingProgress),
        field("currentLoadingProgress", &S::currentLoadingProgress),
        field("timeBeforeNextResolution", &S::timeBeforeNextResolution),
        field("timeElapsed", &S::timeElapsed),
        field("performanceRateAverage", &S::performanceRateAverage),
        field("bytesTransferred", &S::bytesTransferred),
        field("samples", &S::samples),
    };
}

template <>
struct record_data<zelto::TestStream> {
    using type = TestStream;
};

}  // namespace zelto::pimpl
