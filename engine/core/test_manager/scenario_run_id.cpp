// The scenario run id of a series.
#include "engine/core/test_manager/scenario_run_id.h"

#include <fmt/format.h>

#include "engine/runtime/utils/digest.h"
#include "engine/runtime/utils/random.h"
#include "engine/runtime/utils/time.h"

namespace test {

std::string new_scenario_run_id(std::string_view deviceUuid) {
    std::string name(deviceUuid);
    name += fmt::format("{}", utils::system_ticks_now());
    // A failed random source only shortens the name; the id then rests on the device uuid and the
    // tick count.
    if (auto random = utils::random_alnum_string()) {
        name += *random;
    }
    return utils::uuid_from_name(name);
}

}  // namespace test
