/*
 * Checks how waits are linked into a tree of contexts and how a cancel or a completion travels
 * through it. Awaiting an AsyncAwaiter suspends the coroutine and links the awaiter to its parent,
 * and that parent to its own parent. A cancel goes down to the linked waits and resumes them with
 * a reason, while a finished wait is unlinked upwards together with ancestors that have become
 * empty. The coroutines run directly inside cancel() and complete(), so most tests need no running
 * loop.
 */
#include "engine/runtime/async/async_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/runtime/async/task.h"
#include "support/test_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"

namespace {

using utils::async::Task;
using utils::event_loop::AsyncAwaiter;
using utils::event_loop::AsyncContext;
using utils::event_loop::AsyncScope;
using utils::event_loop::ResumeReason;
using utils::event_loop::StoppableContext;

// A coroutine that waits on an awaiter and records what it was resumed with.
Task<void> wait_on(AsyncAwaiter<void>& awaiter, std::optional<ResumeReason>& out) {
    // The coroutine starts as soon as it is called and runs up to this wait. It keeps references
    // to the awaiter and the result, so both must outlive the task.
    out = co_await awaiter;
}

Task<void> wait_logged(AsyncAwaiter<void>& awaiter, std::vector<std::string>& log,
                       std::string name) {
    // The line is added at the moment of resumption, so the order in the log is the order in which
    // waits were resumed.
    const ResumeReason reason = co_await awaiter;
    log.push_back(name + ":" + std::string(utils::event_loop::to_string(reason)));
}

TEST(AsyncContextTest, CancelReachesAWaitThreeLevelsDown) {
    for (ResumeReason reason : {ResumeReason::Interrupted, ResumeReason::Timeout,
                                ResumeReason::Error, ResumeReason::Ok}) {
        SCOPED_TRACE(utils::event_loop::to_string(reason));
        AsyncContext step;
        AsyncContext request(&step);
        AsyncAwaiter<void> awaiter(&request);
        std::optional<ResumeReason> resumed;
        Task<void> task = wait_on(awaiter, resumed);

        // Constructing the contexts does not link them; the wait does. It attaches the awaiter to
        // the request and, as the request now has a child, the request to the step.
        EXPECT_TRUE(awaiter.linked());
        EXPECT_TRUE(request.linked());
        EXPECT_EQ(step.child_count(), 1u);
        EXPECT_FALSE(resumed);

        // The coroutine is resumed inside this call, so its result can be checked on the next
        // line. Even Ok passes down unchanged as a reason.
        step.cancel(reason);
        EXPECT_EQ(resumed, reason);
        EXPECT_TRUE(task.done());
        EXPECT_FALSE(awaiter.linked());
        EXPECT_FALSE(request.linked());
        EXPECT_EQ(step.child_count(), 0u);
        EXPECT_EQ(request.child_count(), 0u);
    }
}

TEST(AsyncContextTest, WaitsAreResumedInTheOrderTheyWereLinked) {
    AsyncContext parent;
    // The branch is constructed before a but joins the parent only when b is awaited. This puts it
    // between a and c, the order expected below.
    AsyncContext second_branch(&parent);
    AsyncAwaiter<void> a(&parent);
    AsyncAwaiter<void> b(&second_branch);
    AsyncAwaiter<void> c(&parent);
    std::vector<std::string> log;
    Task<void> ta = wait_logged(a, log, "a");
    Task<void> tb = wait_logged(b, log, "b");
    Task<void> tc = wait_logged(c, log, "c");

    parent.cancel(ResumeReason::Interrupted);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Interrupted", "b:Interrupted", "c:Interrupted"}));
}

TEST(AsyncContextTest, CompletedWaitDetachesItsEmptiedAncestors) {
    AsyncContext root;
    AsyncContext step(&root);
    AsyncContext request(&step);
    AsyncAwaiter<void> done(&request);
    AsyncAwaiter<void> other(&step);
    std::vector<std::string> log;
    Task<void> t1 = wait_logged(done, log, "done");
    Task<void> t2 = wait_logged(other, log, "other");
    ASSERT_EQ(step.child_count(), 2u);

    // Completing the only wait empties the request, which then leaves the step. The clean-up stops
    // there, because the step still has a child.
    done.complete();
    EXPECT_EQ(log, std::vector<std::string>{"done:Ok"});
    // The request was emptied and left; the step still holds the other wait.
    EXPECT_FALSE(request.linked());
    EXPECT_TRUE(step.linked());
    EXPECT_EQ(step.child_count(), 1u);

    other.complete();
    EXPECT_FALSE(step.linked());
    EXPECT_EQ(root.child_count(), 0u);

    // Finished waits are no longer reachable from the root, so this cancel must not resume them
    // again or add to the log.
    root.cancel(ResumeReason::Interrupted);
    EXPECT_EQ(log, (std::vector<std::string>{"done:Ok", "other:Ok"}));
}

TEST(AsyncContextTest, ScopeCancelledEarlierCompletesLaterWaitsAtOnce) {
    AsyncScope scope;
    AsyncContext step(&scope);
    // A scope remembers its cancel even when nothing is waiting at the time. A plain context does
    // not, as the test of a wait started during a cancel shows.
    scope.cancel(ResumeReason::Interrupted);

    // The reason is found directly on the scope and also through the step, which was never
    // cancelled itself. The cast gives both list entries the same pointer type.
    for (AsyncContext* parent : {static_cast<AsyncContext*>(&scope), &step}) {
        AsyncAwaiter<void> awaiter(parent);
        std::optional<ResumeReason> resumed;
        Task<void> task = wait_on(awaiter, resumed);
        EXPECT_TRUE(task.done()) << "the wait must not suspend";
        EXPECT_EQ(resumed, ResumeReason::Interrupted);
        EXPECT_FALSE(awaiter.linked());
    }
    EXPECT_EQ(scope.child_count(), 0u);
}

TEST(AsyncContextTest, InterruptReasonFollowsTheParents) {
    AsyncContext root;
    AsyncScope scope(&root);
    AsyncContext child(&scope);
    EXPECT_EQ(root.interrupt_reason(), std::nullopt);
    EXPECT_EQ(child.interrupt_reason(), std::nullopt);
    // The reason is looked up from a child towards its parents, so cancelling the scope shows in
    // the child but not in the root above it.
    scope.cancel(ResumeReason::Timeout);
    EXPECT_EQ(child.interrupt_reason(), ResumeReason::Timeout);
    scope.cancel(ResumeReason::Error);
    EXPECT_EQ(child.interrupt_reason(), ResumeReason::Error) << "a later cancel overwrites";
    EXPECT_EQ(root.interrupt_reason(), std::nullopt);
}

TEST(AsyncContextTest, AwaiterWithoutParentEndsOnlyByItsOwnCompletion) {
    AsyncAwaiter<void> awaiter;
    std::optional<ResumeReason> resumed;
    Task<void> task = wait_on(awaiter, resumed);
    EXPECT_FALSE(task.done());
    EXPECT_FALSE(awaiter.linked());
    // Without a parent no other cancel can reach the wait, but cancelling the awaiter itself still
    // resumes it with that reason.
    awaiter.cancel(ResumeReason::Timeout);
    EXPECT_EQ(resumed, ResumeReason::Timeout);
}

// A coroutine resumed by a cancel that starts a new wait under the same parent
// keeps that wait: the cancel in progress only reaches the waits it found.
Task<void> wait_twice(AsyncContext& parent, std::vector<std::string>& log) {
    AsyncAwaiter<void> first(&parent);
    const ResumeReason r1 = co_await first;
    log.push_back(std::string("first:") + std::string(utils::event_loop::to_string(r1)));
    // Created and awaited while the cancel that ended the first wait is still running, which links
    // it to the same parent again.
    AsyncAwaiter<void> second(&parent);
    const ResumeReason r2 = co_await second;
    log.push_back(std::string("second:") + std::string(utils::event_loop::to_string(r2)));
}

TEST(AsyncContextTest, NewWaitStartedDuringACancelIsNotCancelledByIt) {
    AsyncContext root;
    AsyncContext parent(&root);
    AsyncAwaiter<void> sibling(&parent);
    std::vector<std::string> log;
    Task<void> waiter = wait_twice(parent, log);
    Task<void> other = wait_logged(sibling, log, "sibling");

    // The cancel handles first and sibling, the two waits it found. The second wait appears while
    // it runs and stays pending, so a coroutine that retries after a cancel cannot keep that
    // cancel going forever.
    root.cancel(ResumeReason::Interrupted);
    EXPECT_EQ(log, (std::vector<std::string>{"first:Interrupted", "sibling:Interrupted"}));
    EXPECT_FALSE(waiter.done());
    EXPECT_TRUE(parent.linked()) << "the new wait linked the parent again";

    root.cancel(ResumeReason::Timeout);
    EXPECT_EQ(log.back(), "second:Timeout");
    EXPECT_TRUE(waiter.done());
}

TEST(AsyncContextTest, AwaiterCanBeAwaitedAgainAfterItsResult) {
    AsyncContext parent;
    AsyncAwaiter<int> awaiter(&parent);
    std::vector<std::string> log;
    // The lambda must stay alive until the task is done: the coroutine uses its captures through
    // the closure object, which is not copied into the coroutine frame.
    auto consume = [&]() -> Task<void> {
        for (int i = 0; i < 2; ++i) {
            auto result = co_await awaiter;
            log.push_back(result ? std::to_string(*result)
                                 : std::string(utils::event_loop::to_string(result.error())));
        }
    };
    Task<void> task = consume();
    // The value is delivered inside this call. The coroutine logs 11, goes round its loop and
    // waits on the same awaiter again before complete() returns.
    awaiter.complete(11);
    EXPECT_EQ(log, std::vector<std::string>{"11"});
    EXPECT_FALSE(task.done()) << "an emptied awaiter suspends again";
    parent.cancel(ResumeReason::Error);
    EXPECT_EQ(log, (std::vector<std::string>{"11", "Error"}));
    EXPECT_TRUE(task.done());
}

TEST(AsyncContextTest, CompletingAValueAwaiterResumesItsOwnWaitsFirst) {
    AsyncAwaiter<std::string> outer;
    // An awaiter is a context too, so the outer wait can be the parent of another one.
    AsyncAwaiter<void> inner(&outer);
    std::vector<std::string> log;
    auto wait_outer = [&]() -> Task<void> {
        auto value = co_await outer;
        log.push_back("outer:" + value.value());
    };
    Task<void> t1 = wait_outer();
    Task<void> t2 = wait_logged(inner, log, "inner");
    // The waits below the outer awaiter end first, with Ok, and only then does its own coroutine
    // receive the text. The log has inner first although the outer wait began earlier.
    outer.complete(std::string("text"));
    EXPECT_EQ(log, (std::vector<std::string>{"inner:Ok", "outer:text"}));
}

TEST(AsyncContextTest, EmptyValueSlotThrowsBadVariantAccess) {
    AsyncAwaiter<int> awaiter;
    // Calling await_resume() directly skips the suspension, so no result has been stored yet.
    EXPECT_THROW(awaiter.await_resume(), std::bad_variant_access);
}

TEST(AsyncContextTest, DestroyingALinkedAwaiterLeavesNoDanglingEntry) {
    AsyncContext root;
    AsyncContext parent(&root);
    auto awaiter = std::make_unique<AsyncAwaiter<void>>(&parent);
    // Links the awaiter without a coroutine, which leaves its destructor as the only thing that
    // can remove the link.
    awaiter->attach_to_parents();
    ASSERT_EQ(parent.child_count(), 1u);
    // Destruction has to clear both levels: the awaiter leaves the parent, and the emptied parent
    // leaves the root. Otherwise the cancel below would follow a pointer to freed memory.
    awaiter.reset();
    EXPECT_EQ(parent.child_count(), 0u);
    EXPECT_FALSE(parent.linked());
    root.cancel(ResumeReason::Interrupted);  // reaches nothing (ASan: no stale entry)
}

TEST(AsyncContextTest, CancelOverrideThatKeepsItsLinkDoesNotStallTheCancel) {
    AsyncContext owner;
    StoppableContext job(&owner);
    AsyncAwaiter<void> job_wait(&job);
    std::optional<ResumeReason> resumed;
    Task<void> task = wait_on(job_wait, resumed);

    // The job turns the cancel into a stop request and does not pass it to its own wait. The owner
    // must still drop the job from its children, or a cancel that works until none are left would
    // not end.
    owner.cancel(ResumeReason::Interrupted);
    EXPECT_TRUE(job.stop_token().stop_requested());
    EXPECT_FALSE(resumed) << "a job context only requests a stop";
    EXPECT_FALSE(job.linked());
    // The wait ends with Ok, its own result, and not with the reason of the earlier cancel.
    job_wait.complete();
    EXPECT_EQ(resumed, ResumeReason::Ok);
}

TEST(AsyncContextTest, CurrentIsTheLoopsDefaultContext) {
    // A new thread is used because it starts without a loop. Asking for the current context there
    // must not create one as a side effect.
    std::thread([] {
        EXPECT_EQ(AsyncContext::current(), nullptr) << "no loop, no context";
        EXPECT_TRUE(utils::event_loop::loop_stack().empty()) << "nothing was created";
    }).join();

    zelto_test::TestLoop outer;
    AsyncContext* outer_context = AsyncContext::current();
    ASSERT_NE(outer_context, nullptr);
    EXPECT_EQ(AsyncContext::current(), outer_context);
    EXPECT_EQ(outer_context->parent(), nullptr);
    {
        // The inner loop becomes current on construction, and leaving the block makes the outer
        // loop's context current again.
        zelto_test::TestLoop inner;
        AsyncContext* inner_context = AsyncContext::current();
        EXPECT_NE(inner_context, outer_context);
        EXPECT_EQ(AsyncContext::current(), inner_context);
    }
    EXPECT_EQ(AsyncContext::current(), outer_context);
    // Equal type keys show that the default context has the same kind as a void awaiter.
    EXPECT_EQ(outer_context->type_key(), AsyncAwaiter<void>().type_key());
}

}  // namespace
