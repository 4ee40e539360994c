/*
 * A host of the engine written in C against the public header alone. It runs
 * the engine on a loop of its own (poll over the socket watchers, timers, a
 * mutex-guarded task queue woken through a pipe), or on the socket-less loop
 * with only timers and tasks, starts the engine, runs one latency test
 * against the local measurement server, reads the result through the C
 * getters, stops the engine and frees everything. c_host_test.cpp runs it
 * with the local services up, the web service reached by name; the sanitizer
 * build checks at the program's exit that nothing was left behind.
 */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "engine/api/c/zelto.h"

enum { MAX_EVENTS = 4096, DEADLINE_MS = 60000 };

struct timer_entry {
    zelto_timer* timer;
    int64_t due_ms;
    int64_t interval_ms;
    bool single_shot;
    bool armed;
    unsigned long fired_round;
    struct timer_entry* next;
};

struct watch_entry {
    zelto_socket_watcher* watcher;
    int fd;
    int events;
    unsigned long id;
    struct watch_entry* next;
};

/* A task entry is QUEUED until the loop takes it, RUNNING during
 * zelto_run_queued_task, RAN after it. Its cancellation frees it: at once
 * when QUEUED; after the run when it comes from inside the run (the loop
 * frees it); when it comes from another thread during the run, once the run
 * has ended (the canceller waits for RAN). */
enum task_state { TASK_QUEUED, TASK_RUNNING, TASK_RAN };

struct task_entry {
    zelto_queued_task* task;
    enum task_state state;
    bool cancelled_in_run;
    struct task_entry* next;
};

struct host {
    pthread_t loop_thread;

    /* Loop thread only. */
    struct timer_entry* timers;
    struct watch_entry* watches;
    unsigned long next_watch_id;
    unsigned long round;
    long timers_live;
    long watches_live;
    long timer_cancels_elsewhere;

    /* Any thread, under task_lock. */
    pthread_mutex_t task_lock;
    pthread_cond_t task_ran;
    struct task_entry* task_head;
    struct task_entry* task_tail;
    long tasks_live;
    long tasks_created;
    int wake[2];

    /* The speed pool's IP version of every test (0: automatic). */
    uint8_t pool_ip_version;

    char failure[512];
};

/* The delegate's callbacks carry no user data. */
static uint32_t event_codes[MAX_EVENTS];
static size_t event_count;

static void record_event(uint32_t code) {
    if (event_count < MAX_EVENTS) {
        event_codes[event_count++] = code;
    }
}

static size_t count_of(uint32_t code) {
    size_t count = 0;
    for (size_t i = 0; i < event_count; ++i) {
        count += event_codes[i] == code;
    }
    return count;
}

static bool fail(struct host* host, const char* format, ...) {
    if (host->failure[0] == '\0') {
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(host->failure, sizeof host->failure, format, arguments);
        va_end(arguments);
    }
    return false;
}

static int64_t now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* ---- timers */

static void* timer_create_cb(zelto_timer* timer, void* user) {
    struct host* host = user;
    struct timer_entry* entry = calloc(1, sizeof *entry);
    if (entry == NULL) {
        abort();
    }
    entry->timer = timer;
    entry->interval_ms = zelto_timer_get_interval(timer);
    entry->single_shot = zelto_timer_is_single_shot(timer);
    entry->due_ms = now_ms() + entry->interval_ms;
    entry->armed = true;
    entry->next = host->timers;
    host->timers = entry;
    ++host->timers_live;
    return entry;
}

static void timer_cancel_cb(void* handle, void* user) {
    struct host* host = user;
    if (!pthread_equal(pthread_self(), host->loop_thread)) {
        ++host->timer_cancels_elsewhere;
    }
    for (struct timer_entry** link = &host->timers; *link != NULL; link = &(*link)->next) {
        if (*link == handle) {
            *link = (*link)->next;
            free(handle);
            --host->timers_live;
            return;
        }
    }
    fail(host, "a timer handle was cancelled twice or never created");
}

/* Fires every due timer once; a timer's entry may be gone after its timeout
 * (a single-shot timer is cancelled inside it). */
static void fire_timers(struct host* host) {
    ++host->round;
    for (;;) {
        const int64_t now = now_ms();
        struct timer_entry* due = NULL;
        for (struct timer_entry* entry = host->timers; entry != NULL; entry = entry->next) {
            if (entry->armed && entry->due_ms <= now && entry->fired_round != host->round) {
                due = entry;
                break;
            }
        }
        if (due == NULL) {
            return;
        }
        due->fired_round = host->round;
        if (due->single_shot) {
            due->armed = false;
        } else {
            due->due_ms = now + (due->interval_ms > 0 ? due->interval_ms : 1);
        }
        zelto_timer_on_timeout(due->timer);
    }
}

/* ---- socket watchers */

static void* watch_create_cb(zelto_socket_watcher* watcher, void* user) {
    struct host* host = user;
    struct watch_entry* entry = calloc(1, sizeof *entry);
    if (entry == NULL) {
        abort();
    }
    entry->watcher = watcher;
    entry->fd = zelto_socket_watcher_get_fd(watcher);
    entry->events = zelto_socket_watcher_get_events(watcher);
    entry->id = ++host->next_watch_id;
    entry->next = host->watches;
    host->watches = entry;
    ++host->watches_live;
    return entry;
}

static void watch_cancel_cb(void* handle, void* user) {
    struct host* host = user;
    for (struct watch_entry** link = &host->watches; *link != NULL; link = &(*link)->next) {
        if (*link == handle) {
            *link = (*link)->next;
            free(handle);
            --host->watches_live;
            return;
        }
    }
    fail(host, "a socket watch was cancelled twice or never created");
}

static struct watch_entry* watch_by_id(struct host* host, unsigned long id) {
    for (struct watch_entry* entry = host->watches; entry != NULL; entry = entry->next) {
        if (entry->id == id) {
            return entry;
        }
    }
    return NULL;
}

/* ---- queued tasks */

static void wake_loop(struct host* host) {
    const char byte = 1;
    while (write(host->wake[1], &byte, 1) < 0 && errno == EINTR) {
    }
}

static void* task_create_cb(zelto_queued_task* task, void* user) {
    struct host* host = user;
    struct task_entry* entry = calloc(1, sizeof *entry);
    if (entry == NULL) {
        abort();
    }
    entry->task = task;
    pthread_mutex_lock(&host->task_lock);
    if (host->task_tail != NULL) {
        host->task_tail->next = entry;
    } else {
        host->task_head = entry;
    }
    host->task_tail = entry;
    ++host->tasks_live;
    ++host->tasks_created;
    pthread_mutex_unlock(&host->task_lock);
    wake_loop(host);
    return entry;
}

static void unlink_task(struct host* host, struct task_entry* entry) {
    struct task_entry* previous = NULL;
    for (struct task_entry* at = host->task_head; at != NULL; previous = at, at = at->next) {
        if (at == entry) {
            if (previous != NULL) {
                previous->next = at->next;
            } else {
                host->task_head = at->next;
            }
            if (host->task_tail == at) {
                host->task_tail = previous;
            }
            return;
        }
    }
}

static void task_cancel_cb(void* handle, void* user) {
    struct host* host = user;
    struct task_entry* entry = handle;
    pthread_mutex_lock(&host->task_lock);
    --host->tasks_live;
    if (entry->state == TASK_QUEUED) {
        unlink_task(host, entry);
        free(entry);
    } else if (entry->state == TASK_RUNNING && pthread_equal(pthread_self(), host->loop_thread)) {
        entry->cancelled_in_run = true;
    } else {
        while (entry->state == TASK_RUNNING) {
            pthread_cond_wait(&host->task_ran, &host->task_lock);
        }
        free(entry);
    }
    pthread_mutex_unlock(&host->task_lock);
}

/* Runs the tasks queued so far, first in first out; later ones wait for the
 * next turn so that timers and sockets are not starved. */
static void run_tasks(struct host* host) {
    pthread_mutex_lock(&host->task_lock);
    long turn = 0;
    for (struct task_entry* entry = host->task_head; entry != NULL; entry = entry->next) {
        ++turn;
    }
    while (turn-- > 0 && host->task_head != NULL) {
        struct task_entry* entry = host->task_head;
        host->task_head = entry->next;
        if (host->task_head == NULL) {
            host->task_tail = NULL;
        }
        entry->next = NULL;
        entry->state = TASK_RUNNING;
        pthread_mutex_unlock(&host->task_lock);

        zelto_run_queued_task(entry->task);

        pthread_mutex_lock(&host->task_lock);
        entry->state = TASK_RAN;
        if (entry->cancelled_in_run) {
            free(entry);
        } else {
            pthread_cond_broadcast(&host->task_ran);
        }
    }
    pthread_mutex_unlock(&host->task_lock);
}

static bool tasks_waiting(struct host* host) {
    pthread_mutex_lock(&host->task_lock);
    const bool waiting = host->task_head != NULL;
    pthread_mutex_unlock(&host->task_lock);
    return waiting;
}

/* ---- the loop */

/* As the engine's own loop reports them: a hang-up makes the wanted
 * directions ready (the next read or write sees it), an error is
 * ZELTO_WATCH_ERROR alone. */
static int poll_bits(short revents, int wanted) {
    if (revents & (POLLERR | POLLNVAL)) {
        return ZELTO_WATCH_ERROR;
    }
    int bits = 0;
    if (revents & (POLLIN | POLLHUP)) {
        bits |= wanted & ZELTO_WATCH_READABLE;
    }
    if (revents & (POLLOUT | POLLHUP)) {
        bits |= wanted & ZELTO_WATCH_WRITABLE;
    }
    return bits;
}

/* One turn: waits at most `wait_ms` for the pipe, a socket or the next timer,
 * then serves sockets, timers and tasks. */
static bool iterate(struct host* host, int wait_ms) {
    int64_t timeout = tasks_waiting(host) ? 0 : wait_ms;
    const int64_t now = now_ms();
    for (struct timer_entry* entry = host->timers; entry != NULL; entry = entry->next) {
        if (entry->armed && entry->due_ms - now < timeout) {
            timeout = entry->due_ms > now ? entry->due_ms - now : 0;
        }
    }

    const size_t count = 1 + (size_t)host->watches_live;
    struct pollfd* fds = calloc(count, sizeof *fds);
    unsigned long* ids = calloc(count, sizeof *ids);
    if (fds == NULL || ids == NULL) {
        free(fds);
        free(ids);
        return fail(host, "out of memory");
    }
    fds[0].fd = host->wake[0];
    fds[0].events = POLLIN;
    size_t used = 1;
    for (struct watch_entry* entry = host->watches; entry != NULL && used < count;
         entry = entry->next, ++used) {
        fds[used].fd = entry->fd;
        fds[used].events = (short)(((entry->events & ZELTO_WATCH_READABLE) ? POLLIN : 0) |
                                   ((entry->events & ZELTO_WATCH_WRITABLE) ? POLLOUT : 0));
        ids[used] = entry->id;
    }

    const int ready = poll(fds, (nfds_t)used, (int)timeout);
    if (ready < 0 && errno != EINTR) {
        free(fds);
        free(ids);
        return fail(host, "poll: %s", strerror(errno));
    }
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        char drain[64];
        while (read(host->wake[0], drain, sizeof drain) > 0) {
        }
    }
    for (size_t i = 1; ready > 0 && i < used; ++i) {
        struct watch_entry* entry = fds[i].revents != 0 ? watch_by_id(host, ids[i]) : NULL;
        const int bits = entry != NULL ? poll_bits(fds[i].revents, entry->events) : 0;
        if (bits != 0) {
            zelto_socket_watcher_on_events(entry->watcher, bits);
        }
    }
    free(fds);
    free(ids);

    fire_timers(host);
    run_tasks(host);
    return host->failure[0] == '\0';
}

static bool run_until_event(struct host* host, uint32_t code, size_t count) {
    const int64_t deadline = now_ms() + DEADLINE_MS;
    while (count_of(code) < count) {
        if (count_of(ZELTO_EVENT_ENGINE_CRITICAL_ERROR) > 0 && code != ZELTO_EVENT_ENGINE_STOP) {
            return fail(host, "critical error %u while waiting for %u",
                        (unsigned)zelto_engine_error_code(zelto_engine_instance()), (unsigned)code);
        }
        if (now_ms() > deadline) {
            return fail(host, "no event %u within %d ms (%zu events)", (unsigned)code, DEADLINE_MS,
                        event_count);
        }
        if (!iterate(host, 50)) {
            return false;
        }
    }
    return true;
}

static bool host_open(struct host* host) {
    memset(host, 0, sizeof *host);
    host->loop_thread = pthread_self();
    pthread_mutex_init(&host->task_lock, NULL);
    pthread_cond_init(&host->task_ran, NULL);
    if (pipe(host->wake) != 0) {
        return fail(host, "pipe: %s", strerror(errno));
    }
    for (int i = 0; i < 2; ++i) {
        fcntl(host->wake[i], F_SETFL, fcntl(host->wake[i], F_GETFL) | O_NONBLOCK);
    }
    return true;
}

static void host_close(struct host* host) {
    close(host->wake[0]);
    close(host->wake[1]);
    pthread_cond_destroy(&host->task_ran);
    pthread_mutex_destroy(&host->task_lock);
}

/* 0 when every check held, else 1 with the first failure in `failure`,
 * then the events the delegate received, as they fit. */
static int outcome(const struct host* host, char* failure, size_t failure_size) {
    if (host->failure[0] == '\0') {
        return 0;
    }
    int used = snprintf(failure, failure_size, "%s; events:", host->failure);
    for (size_t i = 0; i < event_count && used > 0 && (size_t)used < failure_size; ++i) {
        used +=
            snprintf(failure + used, failure_size - (size_t)used, " %u", (unsigned)event_codes[i]);
    }
    return 1;
}

/* ---- the run */

static bool check(struct host* host, bool condition, const char* what) {
    return condition || fail(host, "%s", what);
}

static zelto_test_config* latency_config(const struct host* host) {
    zelto_test_config* config = zelto_test_config_new();
    if (config == NULL) {
        return NULL;
    }
    zelto_test_config_type_set(config, ZELTO_TEST_TYPE_SPEED_LATENCY);
    zelto_test_config_repeat_set(config, 0);
    zelto_test_config_speed* speed = zelto_test_config_speed_get(config);
    if (host->pool_ip_version != 0) {
        zelto_test_config_speed_pool_ip_version_set(speed, host->pool_ip_version);
        zelto_test_config_speed_pool_ip_version_auto_set(speed, false);
    }
    zelto_test_config_speed_latency* latency = zelto_test_config_speed_latency_get(speed);
    zelto_test_config_speed_latency_samples_set(latency, 5);
    zelto_test_config_speed_latency_samples_interval_set(latency, 10);
    return config;
}

static bool run_one_test(struct host* host, zelto_engine* engine) {
    zelto_test_config* config = latency_config(host);
    if (!check(host, config != NULL, "zelto_test_config_new gave NULL")) {
        return false;
    }
    const size_t done = count_of(ZELTO_EVENT_TEST_NO_MORE_TESTS);
    zelto_test_config* configs[] = {config};
    zelto_engine_start_tests(engine, configs, 1, "", false);
    zelto_test_config_free(config); /* the engine has its own copy */
    return run_until_event(host, ZELTO_EVENT_TEST_NO_MORE_TESTS, done + 1);
}

/* The last result, through the getters, and its JSON round trip. */
static bool check_result(struct host* host, zelto_engine* engine) {
    zelto_test_result* result = zelto_engine_get_last_result(engine);
    if (!check(host, result != NULL, "no last result")) {
        return false;
    }
    bool ok = true;
    const zelto_test_speed* speed = zelto_test_result_speed_get(result);
    const zelto_test_speed_latency* latency = speed ? zelto_test_speed_latency_get(speed) : NULL;
    ok = ok && check(host, speed != NULL, "the result has no speed part");
    ok = ok && check(host, zelto_test_speed_status_get(speed) == ZELTO_TEST_STATUS_OK,
                     "speed status not ok");
    ok = ok && check(host, zelto_test_speed_download_get(speed) == NULL,
                     "a latency test has a download phase");
    ok = ok && check(host, latency != NULL, "the speed part has no latency phase");
    ok = ok &&
         check(host, zelto_test_speed_latency_samples_size(latency) == 5, "not 5 latency samples");
    ok = ok && check(host, zelto_test_speed_latency_average_get(latency) > 0.0,
                     "latency average not above 0");
    ok = ok && check(host,
                     zelto_test_speed_latency_samples_get(
                         latency, zelto_test_speed_latency_samples_size(latency)) == NULL,
                     "a sample past the end");
    ok = ok && check(host, zelto_test_result_browse_get(result) == NULL,
                     "a latency test has a browse part");
    ok = ok && check(host,
                     zelto_test_config_type_get(zelto_test_result_config_get(result)) ==
                         ZELTO_TEST_TYPE_SPEED_LATENCY,
                     "the result's configuration is not of type 3");
    ok = ok && check(host,
                     strcmp(zelto_info_app_app_version_get(zelto_test_result_app_get(result)),
                            "3.1.0") == 0,
                     "the result's app version is not the host's");

    char* text = zelto_test_result_to_json(result);
    zelto_test_result* copy = zelto_test_result_copy(result);
    ok = ok && check(host, text != NULL && copy != NULL, "to_json or copy gave NULL");
    if (ok) {
        ok = check(host, zelto_test_result_from_json(copy, text), "from_json of the result failed");
        char* again = zelto_test_result_to_json(copy);
        ok = ok && check(host, again != NULL && strcmp(text, again) == 0,
                         "the JSON round trip changed the result");
        free(again);
    }
    free(text);
    zelto_test_result_free(copy);
    zelto_test_result_free(result);
    return ok;
}

/* A snapshot of the test does not follow the next test. */
static bool check_snapshot(struct host* host, zelto_engine* engine) {
    zelto_test* before = zelto_engine_get_test(engine);
    if (!check(host, before != NULL, "no test after a test")) {
        return false;
    }
    char* text = zelto_test_to_json(before);
    const size_t analysed = count_of(ZELTO_EVENT_TEST_CONFIG_ANALYSIS);
    const size_t finished = count_of(ZELTO_EVENT_TEST_NO_MORE_TESTS);
    zelto_test_config* config = latency_config(host);
    zelto_test_config* configs[] = {config};
    zelto_engine_start_tests(engine, configs, 1, "", false);
    zelto_test_config_free(config);
    bool ok = run_until_event(host, ZELTO_EVENT_TEST_CONFIG_ANALYSIS, analysed + 1);
    char* after = zelto_test_to_json(before);
    ok = ok && check(host, text != NULL && after != NULL && strcmp(text, after) == 0,
                     "the snapshot changed with the next test");
    free(text);
    free(after);
    zelto_test_free(before);
    return ok && run_until_event(host, ZELTO_EVENT_TEST_NO_MORE_TESTS, finished + 1);
}

/* Everything between the start and the stop. */
static bool run_engine(struct host* host, zelto_engine* engine) {
    if (!run_until_event(host, ZELTO_EVENT_ENGINE_START, 1)) {
        return false;
    }
    zelto_test* none = zelto_engine_get_test(engine);
    const bool fresh = check(host, none == NULL, "a test before any test");
    zelto_test_free(none);

    zelto_engine_start_tests(engine, NULL, 0, "", false);
    return fresh &&
           check(host, count_of(ZELTO_EVENT_TEST_START_ERROR_NO_CONFIGS) == 1,
                 "no 30010 for an empty list") &&
           run_one_test(host, engine) && check_result(host, engine) && check_snapshot(host, engine);
}

/* Keeps the loop turning until 20020 has arrived and the turn that delivered
 * it is over; by then the engine has cancelled everything it made. */
static void stop_engine(struct host* host, zelto_engine* engine) {
    zelto_engine_stop_tests(engine, "host done");
    zelto_engine_stop(engine);
    if (!run_until_event(host, ZELTO_EVENT_ENGINE_STOP, 1)) {
        return;
    }
    check(host, !zelto_engine_is_active(engine), "active after 20020");
    check(host, host->timers_live == 0, "timers still armed after 20020");
    check(host, host->watches_live == 0, "sockets still watched after 20020");
    check(host, host->timer_cancels_elsewhere == 0, "a timer cancelled off the loop thread");
    pthread_mutex_lock(&host->task_lock);
    const long tasks_live = host->tasks_live;
    pthread_mutex_unlock(&host->task_lock);
    check(host, tasks_live == 0, "tasks still queued after 20020");
}

/* A fresh host, then the storage path, a delegate recording the events and a
 * loop of the host's (full or socket-less) for zelto_engine_start. False,
 * with the failure in `failure`, when the host could not be made. */
static bool host_begin(struct host* host, const char* storage_path, bool socket_less,
                       zelto_delegate** delegate, zelto_event_loop_delegate** loop, char* failure,
                       size_t failure_size) {
    event_count = 0;
    if (!host_open(host)) {
        snprintf(failure, failure_size, "%s", host->failure);
        return false;
    }
    zelto_engine* engine = zelto_engine_instance();
    zelto_set_persistent_storage_path(engine, storage_path);
    *delegate = zelto_engine_delegate_new();
    zelto_delegate_set_event_handler_cb(*delegate, record_event);
    zelto_engine_set_delegate(engine, *delegate);

    *loop =
        socket_less ? zelto_socket_less_event_loop_delegate_new() : zelto_event_loop_delegate_new();
    zelto_event_loop_delegate_set_timer_callback(*loop, timer_create_cb, timer_cancel_cb, host);
    zelto_event_loop_delegate_set_queued_task_callback(*loop, task_create_cb, task_cancel_cb, host);
    if (!socket_less) {
        zelto_event_loop_delegate_set_socket_watcher_callback(*loop, watch_create_cb,
                                                              watch_cancel_cb, host);
    }
    return true;
}

/* Frees what host_begin made; the outcome as `outcome` gives it. */
static int host_end(struct host* host, zelto_delegate* delegate, zelto_event_loop_delegate* loop,
                    char* failure, size_t failure_size) {
    zelto_engine_delegate_free(delegate);
    zelto_event_loop_delegate_free(loop);
    host_close(host);
    return outcome(host, failure, failure_size);
}

/* Runs the whole sequence, each test's speed pool of IP version
 * `pool_ip_version` (0: automatic); 0 when every check held, else 1 with the
 * first failure in `failure`. The storage path is set before the delegate: a
 * second run in the same process is refused silently and keeps the first
 * database. */
int c_host_run(const char* storage_path, bool socket_less, uint8_t pool_ip_version, char* failure,
               size_t failure_size) {
    struct host host;
    zelto_delegate* delegate = NULL;
    zelto_event_loop_delegate* loop = NULL;
    if (!host_begin(&host, storage_path, socket_less, &delegate, &loop, failure, failure_size)) {
        return 1;
    }
    host.pool_ip_version = pool_ip_version;
    zelto_engine* engine = zelto_engine_instance();

    if (check(&host, zelto_engine_start(engine, "3.1.0", "3.1", loop), "the start was refused")) {
        run_engine(&host, engine);
        /* A failed start has stopped the engine again by the time 20100
         * arrives; anything else is stopped here. */
        if (count_of(ZELTO_EVENT_ENGINE_START) > 0 ||
            count_of(ZELTO_EVENT_ENGINE_CRITICAL_ERROR) == 0) {
            stop_engine(&host, engine);
        }
    }

    const int result = host_end(&host, delegate, loop, failure, failure_size);
    if (result == 0 && zelto_engine_get_delegate(engine) != NULL) {
        snprintf(failure, failure_size, "the freed delegate is still set");
        return 1;
    }
    return result;
}

/* The header's order on a storage path the engine refuses: the start must
 * report it, once, as the critical error of the database's creation, and the
 * engine stay stopped. The process's engine must not have opened a database
 * before. 0 when that held, else 1 with the failure in `failure`. */
int c_host_refused_storage(const char* storage_path, char* failure, size_t failure_size) {
    struct host host;
    zelto_delegate* delegate = NULL;
    zelto_event_loop_delegate* loop = NULL;
    if (!host_begin(&host, storage_path, true, &delegate, &loop, failure, failure_size)) {
        return 1;
    }
    zelto_engine* engine = zelto_engine_instance();

    if (check(&host, zelto_engine_start(engine, "3.1.0", "3.1", loop), "the start was refused")) {
        /* The refusal comes at once; a few turns show that nothing follows. */
        for (int turn = 0; turn < 10 && iterate(&host, 10); ++turn) {
        }
        check(&host, event_count == 1 && count_of(ZELTO_EVENT_ENGINE_CRITICAL_ERROR) == 1,
              "not the one critical error");
        check(
            &host,
            zelto_engine_error_code(engine) == ZELTO_EVENT_ENGINE_CRITICAL_ERROR_DATABASE_CREATION,
            "the error code is not the database's creation");
        check(&host, !zelto_engine_is_active(engine), "active without a database");
    }

    zelto_engine_set_delegate(engine, NULL);
    return host_end(&host, delegate, loop, failure, failure_size);
}

/* One cycle of a host's churn, for the memory benchmark: the engine started
 * on a loop of its own (full or socket-less), a speed test begun as soon as
 * the engine has started (`speed_test_json`, a configuration's JSON), and the
 * engine stopped
 * `stop_after_ms` after the start call, wherever the start or the test is
 * then. 0 when the stop left nothing behind on the loop, else 1 with the
 * failure in `failure`. The storage path is set before the delegate, as in
 * c_host_run: the process keeps its first database. */
int c_host_churn_cycle(const char* storage_path, bool socket_less, const char* speed_test_json,
                       int64_t stop_after_ms, char* failure, size_t failure_size) {
    struct host host;
    zelto_delegate* delegate = NULL;
    zelto_event_loop_delegate* loop = NULL;
    if (!host_begin(&host, storage_path, socket_less, &delegate, &loop, failure, failure_size)) {
        return 1;
    }
    zelto_engine* engine = zelto_engine_instance();

    if (check(&host, zelto_engine_start(engine, "3.1.0", "3.1", loop), "the start was refused")) {
        const int64_t stop_at = now_ms() + stop_after_ms;
        bool tested = false;
        while (now_ms() < stop_at && iterate(&host, 5)) {
            if (!tested && count_of(ZELTO_EVENT_ENGINE_START) > 0) {
                tested = true;
                zelto_test_config* config = zelto_test_config_new();
                if (config != NULL && zelto_test_config_from_json(config, speed_test_json)) {
                    zelto_test_config* configs[] = {config};
                    zelto_engine_start_tests(engine, configs, 1, "", false);
                } else {
                    fail(&host, "the speed configuration was refused");
                }
                zelto_test_config_free(config);
            }
        }
        if (count_of(ZELTO_EVENT_ENGINE_START) > 0 ||
            count_of(ZELTO_EVENT_ENGINE_CRITICAL_ERROR) == 0) {
            stop_engine(&host, engine);
        }
    }

    return host_end(&host, delegate, loop, failure, failure_size);
}
