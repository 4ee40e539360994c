// What the token-store tests share: a scratch engine database, a clock the
// test sets, and scripted authentication exchanges.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/authentication/token_provider.h"
#include "engine/web_service/database/auth_table.h"
#include "engine/web_service/database/database.h"

namespace token_test {

// A fresh engine database in a folder of its own, removed afterwards.
class ScratchDatabase {
public:
    ScratchDatabase() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zelto-tokens-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder_ = pattern;
        auto opened = database::initDatabase(folder_ / "engine.db");
        if (!opened) {
            throw std::runtime_error("initDatabase: " + opened.error().message);
        }
        database_ = std::make_unique<database::Database>(std::move(*opened));
    }
    ~ScratchDatabase() {
        database_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    database::Database& operator*() { return *database_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<database::Database> database_;
};

// One scripted answer of the authentication exchange.
struct Answer {
    web_service::authentication::AuthenticationStatus status =
        web_service::authentication::AuthenticationStatus::Ok;
    std::string token{};
    std::uint32_t remaining = 3600;
    std::uint32_t safety = 300;
    std::uint32_t retry = 60;
    bool held = false;  // pending until release()
    // A 403: the source is told through restart before the exchange fails,
    // as the web-service manager does.
    bool refused = false;
};

// The request function of a token store: each call takes the next answer;
// with none left it fails (refused when `refuse_the_rest`).
class Exchanges {
public:
    web_service::authentication::RequestFunction function() {
        return [this] { return exchange(); };
    }
    void then(Answer answer) { answers_.push_back(std::move(answer)); }
    // Lets the held exchange go on.
    void release() { gate_.complete(); }

    int calls = 0;
    // Told of refused answers.
    web_service::authentication::TokenProvider* source = nullptr;
    bool refuse_the_rest = false;

private:
    utils::async::Task<web_service::authentication::AuthenticationOutcome> exchange() {
        using web_service::authentication::AuthenticationStatus;
        ++calls;
        Answer answer;
        answer.status = AuthenticationStatus::Failed;
        answer.refused = refuse_the_rest;
        if (!answers_.empty()) {
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
        if (answer.held && co_await gate_ != utils::event_loop::ResumeReason::Ok) {
            co_return std::unexpected(AuthenticationStatus::Cancelled);
        }
        if (answer.refused) {
            source->restart(function());
            co_return std::unexpected(AuthenticationStatus::Failed);
        }
        if (answer.status != AuthenticationStatus::Ok) {
            co_return std::unexpected(answer.status);
        }
        web_service::authentication::AuthenticationResult result;
        result.token = answer.token;
        result.remainingTime = answer.remaining;
        result.safetyInterval = answer.safety;
        result.retryInterval = answer.retry;
        co_return std::move(result);
    }

    std::deque<Answer> answers_;
    utils::event_loop::AsyncAwaiter<void> gate_;
};

}  // namespace token_test
