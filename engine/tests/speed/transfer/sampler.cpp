/*
 * Decides before each sampler wait whether the phase goes on, and records which limit ended it.
 */
#include "engine/tests/speed/transfer/sampler.h"

namespace test_manager::common {

bool shouldContinueTransfer(SamplerFigures& figures) {
    // Checked before the time, so a file completed on the final tick counts as transferred, not as
    // timed out.
    if (figures.fileLimit.endOnFullContent &&
        figures.averages.contentBytes >= figures.fileLimit.fileSize) {
        logging::loggers::sampler()->info("content fully transferred ({}/{})",
                                          figures.averages.contentBytes,
                                          figures.fileLimit.fileSize);
        figures.contentFullyTransferred = true;
        return false;
    }
    if (figures.elapsed < figures.totalTime) {
        return true;
    }
    figures.timeLimitReached = true;
    return false;
}

}  // namespace test_manager::common
