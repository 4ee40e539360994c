// Test-type masks and the automatic settings of a run's configuration.
#include "engine/core/test_manager/run_configuration.h"

#include "engine/core/results/test_parts.h"

namespace test {

using namespace core::results;

// Without a default label, a compiler with switch warnings on can name an enumerator added without
// a mask.
std::uint32_t test_type_mask(zelto::TestType type) {
    switch (type) {
        case zelto::TestType::None:
            return 0;
        case zelto::TestType::SpeedDownload:
            return kMaskDownload;
        case zelto::TestType::SpeedUpload:
            return kMaskUpload;
        case zelto::TestType::SpeedLatency:
            return kMaskLatency;
        case zelto::TestType::Speed:
            return kMaskDownload | kMaskUpload | kMaskLatency;
        case zelto::TestType::Browse:
            return kMaskBrowse;
        case zelto::TestType::Streaming:
            return kMaskStream;
        case zelto::TestType::Full:
            return kMaskDownload | kMaskUpload | kMaskLatency | kMaskBrowse | kMaskStream;
        case zelto::TestType::SpeedDownloadFile:
            return kMaskDownloadFile;
        case zelto::TestType::SpeedUploadFile:
            return kMaskUploadFile;
    }
    // A stored number no test type has: the run has no test part.
    return 0;
}

namespace {

// An explicit setting keeps the caller's value. T is deduced from both arguments, so an engine
// value must have the setting's exact type: a plain 1000 for a uint32_t setting would deduce int
// and not compile.
template <class T>
void resolve(zelto::pimpl::Setting<T>& setting, T engineValue) {
    if (setting.automatic) {
        setting.value = std::move(engineValue);
    }
}

}  // namespace

zelto::pimpl::TestConfig run_configuration(const zelto::pimpl::TestConfig& config) {
    zelto::pimpl::TestConfig run = config;
    // Only this copy becomes Full. The runner derives its mask from the caller's record, so an
    // automatic type stored as None gives Full here and mask 0 there.
    resolve(run.type, zelto::TestType::Full);
    resolve(run.idleTimeBeforeNextTest, std::uint32_t{1000});
    resolve(run.minTimeBetweenTestsStarts, std::uint32_t{0});
    resolve(run.repeat, std::uint16_t{0});
    // An empty braced list takes no part in deduction: T comes from the setting alone.
    resolve(run.customInterruptEvents, {});
    resolve(run.environmentMetadataStart, false);
    resolve(run.environmentMetadataEnd, false);
    resolve(run.metadata, {});
    return run;
}

}  // namespace test
