// test::RunState: the step state shared by all steps of one test run, and
// test::TestPart, the part of the run a step belongs to.
//
// Only the field that the step framework writes lives here so far; the run's
// other shared fields join it with the test runner.
#pragma once

#include <cstdint>

namespace test {

enum class TestPart : std::uint32_t {
    None = 0,  // no step has run yet in this run
    Preparation = 1,
    Speed = 2,
    Browse = 3,
    Stream = 4,
    Closing = 5,
    WaitingForNextTest = 6,
};

struct RunState {
    // Written by every step as it starts; an interrupt marks the statuses of
    // the test's parts from it.
    TestPart current_part = TestPart::None;
};

}  // namespace test
