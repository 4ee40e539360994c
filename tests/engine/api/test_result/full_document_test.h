// Base of the suites that reach every part of the full result document
// through views: a part the reader missed fails in SetUp instead of crashing
// on an empty optional later.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/api/record/record_json.h"
#include "engine/api/test_result/test_result_data.h"
#include "result_checks.h"
#include "result_documents.h"

class FullDocumentTest : public testing::Test {
protected:
    void SetUp() override {
        const auto full = zelto::pimpl::parse_record_json<zelto::pimpl::TestResult>(
            std::string(result_documents::kFull));
        ASSERT_TRUE(full.has_value()) << full.error();
        result_checks::expect_every_field_set(*full);
        ASSERT_FALSE(HasFailure()) << "the full document must fill every part of a result";
    }
};
