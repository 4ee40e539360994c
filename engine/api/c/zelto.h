/*
 * The engine's C interface: flat functions with C linkage for hosts that are
 * not written against the class API. This header compiles as C11 and as C++
 * and is all a C host includes.
 *
 * BUILDING A HOST
 *   Put the folder that holds engine/ on the include path and include
 *   "engine/api/c/zelto.h": it includes engine/api/export.h and, beside
 *   itself, zelto_events.h. Link the shared library zelto_engine
 *   (libzelto_engine.so, built in the build folder's engine/, -lzelto_engine);
 *   it brings the C++ runtime and its own dependencies (the browser client
 *   libpage_probe.so among them, found through the library's run path in a
 *   build folder), and starts the browser's child program headless_shell from
 *   its own folder, where the build puts a copy. For example:
 *       cc -std=c11 -I<source root> host.c -L<build>/engine -lzelto_engine
 *          -Wl,-rpath,<build>/engine
 *   zelto_functions.txt beside this header lists every function with its
 *   prototype, the record functions made from the field lists included: grep
 *   it for a name.
 *
 * HANDLES
 *   Every object crosses the boundary as a pointer to an incomplete struct of
 *   its own (zelto_engine, zelto_delegate, zelto_device, ...), so the compiler
 *   keeps handles of different kinds apart.
 *
 *   owned     from zelto_*_new, zelto_*_copy and the record getters of the
 *             engine (zelto_engine_get_info, _device, _network, _location,
 *             _test, _last_result): released exactly once with the family's
 *             zelto_*_free; every _free ignores NULL.
 *   borrowed  from record getters (a nested record, a list element): points
 *             into the parent record, lives as long as the parent and is never
 *             freed; changing a text field or a list invalidates what was
 *             borrowed from it.
 *   the one exception: zelto_engine_get_delegate hands back the host's own
 *             delegate, the one zelto_engine_set_delegate was given. It stays
 *             what it was: freed once, by its owner, with
 *             zelto_engine_delegate_free, never because get returned it.
 *
 * VALUES
 *   Texts are NUL-terminated UTF-8, passed through byte for byte. A text
 *   returned by a getter points into the record (never NULL) and lives until
 *   the field changes or the record is freed. Enumerations cross as their
 *   32-bit numbers (uint32_t), bool as one byte. Each enumeration's numbers
 *   have names below (Named values) and events theirs in zelto_events.h; a
 *   record read from JSON may hold a number that has no name, kept as it is.
 *
 * UNITS
 *   Unless a field's line in the lists below says otherwise: durations,
 *   time-outs, pauses and latencies are milliseconds (ms); bit rates are bits
 *   per second (bit/s); sizes and amounts transferred are bytes; progress and
 *   performance rates are percent, 0 to 100; dates are seconds since
 *   1970-01-01 00:00 UTC, except a location's timestamp, which counts
 *   100-nanosecond ticks since then. Figures the engine only carries (read
 *   from JSON, or given by the web service) keep their source's unit; their
 *   lines say so. zelto_timer_get_interval is in ms too.
 *
 * ERRORS
 *   No function throws or lets an exception through. Failures come back as
 *   results: NULL from _new, _copy and _to_json when memory runs out, false
 *   from _from_json, _append and the list _set and _erase, NULL from a list
 *   _get out of range. A record that cannot be written as JSON (a text that is
 *   not UTF-8) makes _to_json return the text "<error: " + the reason + ">"
 *   instead of a document, allocated and freed like any other: look for that
 *   prefix before parsing. Handles must be valid and of their own kind, texts
 *   non-NULL: anything else is outside the contract.
 *
 * THREADS
 *   Engine functions, the delegate's and view containers' callbacks and the
 *   timers and socket watchers of an event loop belong to the thread that
 *   called zelto_engine_start (the loop thread). The delegate may be called
 *   from inside an engine function: zelto_engine_start_tests, for one,
 *   delivers its refusals, and once the engine has started a series' first
 *   events, before it returns. Queued tasks are the way in from other
 *   threads: their creation and cancellation callbacks may come from any
 *   engine thread (see Event loop). Records take no locks: one thread at a
 *   time.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "engine/api/c/zelto_events.h"
#include "engine/api/export.h"

#ifdef __cplusplus
#define ZELTO_C_NOEXCEPT noexcept
extern "C" {
#else
#define ZELTO_C_NOEXCEPT
#endif

#define ZELTO_C_API ZELTO_EXPORT

/* ---------------------------------------------------------------------------
 * Named values
 *
 * The numbers of the engine's enumerations, for the uint32_t (and, for watch
 * bits, int) values that carry them. Events: zelto_events.h.
 * ------------------------------------------------------------------------ */

/* Which test a configuration runs (zelto_test_config_type_*), and the next
 * one announced (zelto_info_next_test_type_get). */
enum {
    ZELTO_TEST_TYPE_NONE = 0, /* no test announced; refused in a configuration */
    ZELTO_TEST_TYPE_SPEED_DOWNLOAD = 1,
    ZELTO_TEST_TYPE_SPEED_UPLOAD = 2,
    ZELTO_TEST_TYPE_SPEED_LATENCY = 3,
    ZELTO_TEST_TYPE_SPEED = 4, /* download, upload and latency */
    ZELTO_TEST_TYPE_BROWSE = 5,
    ZELTO_TEST_TYPE_STREAMING = 6,
    ZELTO_TEST_TYPE_FULL = 7,                /* speed, browse and streaming */
    ZELTO_TEST_TYPE_SPEED_DOWNLOAD_FILE = 8, /* download of a file, one thread */
    ZELTO_TEST_TYPE_SPEED_UPLOAD_FILE = 9    /* upload of a file, one thread */
};

/* How a test, one of its parts or one of its samples ended (every _status_get
 * and zelto_test_global_status_get). There is no 1009. */
enum {
    ZELTO_TEST_STATUS_NONE = 1000, /* not finished: running, or never started */
    ZELTO_TEST_STATUS_OK = 1001,
    ZELTO_TEST_STATUS_CANCELED = 1002,        /* stopped on request */
    ZELTO_TEST_STATUS_ERROR = 1003,           /* engine, configuration or stream error */
    ZELTO_TEST_STATUS_FAILED = 1004,          /* web service, transfer, stream or network */
    ZELTO_TEST_STATUS_TIMEOUT = 1005,         /* not finished within its time limit */
    ZELTO_TEST_STATUS_NETWORK_DOWN = 1006,    /* the network became unavailable */
    ZELTO_TEST_STATUS_NETWORK_CHANGED = 1007, /* the network changed under the test */
    ZELTO_TEST_STATUS_SKIP = 1008,            /* not run: an earlier part ended the test */
    ZELTO_TEST_STATUS_ABORTED = 1010,         /* running when the test was interrupted */
    ZELTO_TEST_STATUS_FCP_TIMEOUT = 1011,     /* a page's first contentful paint timed out */
    ZELTO_TEST_STATUS_DISABLED = 1012         /* the browse or stream test was disabled */
};

/* The speed test's transfer protocol (zelto_test_config_speed_protocol_*,
 * zelto_engine_refresh_servers_pools_list). */
enum {
    ZELTO_PROTOCOL_NONE = 4000, /* refused by the configuration check */
    ZELTO_PROTOCOL_WS = 4001,
    ZELTO_PROTOCOL_WSS = 4002,
    ZELTO_PROTOCOL_HTTP = 4003, /* the default */
    ZELTO_PROTOCOL_HTTPS = 4004
};

/* How latency is sampled (zelto_test_config_speed_latency_protocol_*). */
enum {
    ZELTO_LATENCY_PROTOCOL_NONE = 4100,   /* refused by the configuration check */
    ZELTO_LATENCY_PROTOCOL_TCP_OC = 4101, /* a connection per sample; the default */
    ZELTO_LATENCY_PROTOCOL_TCP_EC = 4102  /* measured as TCP_OC */
};

/* Where the streaming test takes its streams from
 * (zelto_test_config_stream_provider_*, zelto_test_stream_provider_get). */
enum {
    ZELTO_STREAM_PROVIDER_NONE = 4500, /* the default; refused by the configuration check */
    ZELTO_STREAM_PROVIDER_URL = 4501,  /* the code is the stream's address */
    ZELTO_STREAM_PROVIDER_YOUTUBE = 4502
};

/* The kind of the interface the engine measures through
 * (zelto_network_type_get). */
enum {
    ZELTO_NETWORK_TYPE_NONE = 2000, /* no active interface */
    ZELTO_NETWORK_TYPE_WIFI = 2001,
    ZELTO_NETWORK_TYPE_MOBILE = 2002,   /* only read from JSON */
    ZELTO_NETWORK_TYPE_ETHERNET = 2003, /* any other active interface */
    ZELTO_NETWORK_TYPE_OTHER = 2010     /* only read from JSON */
};

/* The source of a position (zelto_location_type_get). */
enum {
    ZELTO_LOCATION_TYPE_NONE = 3000,
    ZELTO_LOCATION_TYPE_GEO_IP = 3001, /* from the public IP address */
    ZELTO_LOCATION_TYPE_NETWORK = 3002,
    ZELTO_LOCATION_TYPE_GPS = 3003,
    ZELTO_LOCATION_TYPE_FUSED = 3004,
    ZELTO_LOCATION_TYPE_USER = 3005 /* zelto_engine_set_location */
};

/* The status of a radio carrier (zelto_network_mobile_carrier_status_get):
 * the engine only sets the default; other numbers come from JSON. */
enum { ZELTO_CARRIER_STATUS_NONE = 7000 };

/* A view's pixel format, written by the view configuration callback, with its
 * bytes per pixel. */
enum {
    ZELTO_PIXEL_FORMAT_RGB24 = 0, /* 3 bytes */
    ZELTO_PIXEL_FORMAT_RGBA = 1,  /* 4 bytes */
    ZELTO_PIXEL_FORMAT_BGR24 = 2, /* 3 bytes */
    ZELTO_PIXEL_FORMAT_BGRA = 3,  /* 4 bytes */
    ZELTO_PIXEL_FORMAT_ARGB = 4,  /* 4 bytes */
    ZELTO_PIXEL_FORMAT_ABGR = 5   /* 4 bytes */
};

/* A socket watcher's bits (zelto_socket_watcher_get_events and _on_events). */
enum {
    ZELTO_WATCH_READABLE = 1,
    ZELTO_WATCH_WRITABLE = 2,
    ZELTO_WATCH_ERROR = 4 /* an error, a hang-up or a failed watch */
};

/* ---------------------------------------------------------------------------
 * Engine
 *
 * A host's order: zelto_engine_instance, zelto_set_persistent_storage_path,
 * zelto_engine_set_delegate, zelto_engine_start (on the loop thread), wait for
 * ZELTO_EVENT_ENGINE_START, zelto_engine_start_tests any number of times,
 * zelto_engine_stop, wait for ZELTO_EVENT_ENGINE_STOP. Refusals arrive as
 * events at the delegate, never as results: while no delegate is set they
 * leave no trace (a refused storage path is reported by zelto_engine_start
 * then). Every critical error reaches the delegate as
 * ZELTO_EVENT_ENGINE_CRITICAL_ERROR; zelto_engine_error_code then gives its
 * own code.
 *
 * ORDER OF EVENTS
 *   Names below leave out their ZELTO_EVENT_ prefix.
 *   While it starts, the engine reports what it learns (DEVICE_UPDATED,
 *   NETWORK_UPDATED and NETWORK_CHANGE_ events, LOCATION_UPDATED), then
 *   ENGINE_START. Such updates, and the result queue's
 *   TEST_RESULTS_QUEUE_FLUSH_ events, may come at any time after that, also
 *   between the events of a run.
 *
 *   A series started with zelto_engine_start_tests:
 *     TEST_START                       once, before the call returns
 *     then for each run (each configuration in order, repeat + 1 times):
 *       TEST_CONFIG_ANALYSIS, _READY   the run has begun
 *       TEST_METADATA_START, _READY    with environment_metadata_start
 *       the parts of its type, in this order; each asks the web service for
 *       its configuration first (TEST_ISP_API_START, _READY follow when the
 *       reply announced an ISP API test) and ends with its figures and a
 *       pause:
 *         speed    TEST_SPEED_GET_CONFIG, _READY; per phase of the type:
 *                  TEST_SPEED_DOWNLOAD_CONNECT, _SLOW_START_PERIOD,
 *                  _NEW_SAMPLE every 100 ms (slow start included),
 *                  _REGULAR_PERIOD among them, _STATS, _STATS_READY, _PAUSE;
 *                  the upload alike after TEST_SPEED_UPLOAD_DATA_GENERATION;
 *                  TEST_SPEED_LATENCY_START_SAMPLE, _NEW_SAMPLE per sample,
 *                  _STATS, _STATS_READY, _PAUSE
 *         browse   TEST_BROWSE_GET_CONFIG, _READY, TEST_BROWSE_SET_CONFIG;
 *                  per page TEST_BROWSE_URL_START, _URL_NEW_SAMPLE, with
 *                  _TIME_BEFORE_NEXT_URL_UPDATE in the pauses between pages;
 *                  TEST_BROWSE_STATS, _STATS_READY, _PAUSE
 *         stream   TEST_STREAM_GET_CONFIG, _READY; the stream list's
 *                  TEST_STREAM_FETCH, _READY, TEST_STREAM_ANALYZE, _READY (or
 *                  their _MPD forms); TEST_STREAM_SET_CONFIG; per resolution
 *                  TEST_STREAM_VIDEO_START, _VIDEO_PROGRESS_UPDATE while it
 *                  plays, _VIDEO_NEW_SAMPLE, with
 *                  TEST_STREAM_TIME_BEFORE_NEXT_RESOLUTION_UPDATE in the
 *                  pauses; TEST_STREAM_STATS, _STATS_READY, _PAUSE
 *         (a disabled browse or stream test: TEST_DISABLED instead)
 *       TEST_METADATA_END, _READY      with environment_metadata_end
 *       TEST_ISP_API_END, _READY       when an ISP API test was announced
 *       TEST_RESULTS_PREPARE           the run's result is built
 *       TEST_RESULTS_SEND, TEST_RESULTS_READY
 *                                      unless skip_results_send: the result
 *                                      sent and completed with the reply
 *       TEST_LAST_RESULT_READY         zelto_engine_get_last_result has it
 *       TEST_CHECK_FOR_NEXT_TEST       then TEST_TIME_BEFORE_NEXT_TEST_UPDATE
 *                                      every 500 ms of the pause before the
 *                                      next run
 *     TEST_NO_MORE_TESTS               once, after the last run
 *   An interrupted run (its network changed, a step failed,
 *   zelto_engine_stop_tests, ...) gets TEST_INTERRUPT where it stood, skips
 *   what remained of its parts and goes on with TEST_RESULTS_PREPARE; when
 *   the interruption ends the series, TEST_NO_MORE_TESTS follows that run.
 *   zelto_test_step_get tells which step a run is in, and
 *   zelto_test_interrupt_event_get what interrupted it.
 * ------------------------------------------------------------------------ */

typedef struct zelto_engine zelto_engine;
typedef struct zelto_delegate zelto_delegate;
typedef struct zelto_view_container zelto_view_container;
typedef struct zelto_event_loop_delegate zelto_event_loop_delegate;
typedef struct zelto_timer zelto_timer;
typedef struct zelto_queued_task zelto_queued_task;
typedef struct zelto_socket_watcher zelto_socket_watcher;
typedef struct zelto_test_config zelto_test_config;

/* The process's engine, built on the first call; never freed. NULL only when
 * building it failed. */
ZELTO_C_API zelto_engine* zelto_engine_instance(void) ZELTO_C_NOEXCEPT;
/* Opens (or creates) the engine database at `path`, a UTF-8 file path; once
 * per process. A refused path reaches the delegate as
 * ZELTO_EVENT_ENGINE_CRITICAL_ERROR with error code
 * ZELTO_EVENT_ENGINE_CRITICAL_ERROR_DATABASE_CREATION; one that cannot be
 * opened leaves the engine without a database, and zelto_engine_start then
 * reports that code, whichever of this call and zelto_engine_set_delegate
 * came first: the host hears of one refusal once. A file there that is not an
 * engine database, or a damaged one, is renamed "<path>.foreign-<UTC time>"
 * (never deleted) and a new database made; a damaged one is reported after the
 * next ZELTO_EVENT_ENGINE_START as ZELTO_EVENT_ENGINE_CRITICAL_ERROR with error
 * code ZELTO_EVENT_DATABASE_ERROR_GENERAL. */
ZELTO_C_API void zelto_set_persistent_storage_path(zelto_engine* engine,
                                                   const char* path) ZELTO_C_NOEXCEPT;
/* Installs the delegate that receives events (NULL removes it). */
ZELTO_C_API void zelto_engine_set_delegate(zelto_engine* engine,
                                           zelto_delegate* delegate) ZELTO_C_NOEXCEPT;
/* The delegate last set, or NULL (also once that delegate was freed). Not an
 * owned result: it is the host's own delegate, freed only by its owner. */
ZELTO_C_API zelto_delegate* zelto_engine_get_delegate(zelto_engine* engine) ZELTO_C_NOEXCEPT;
/* Starts the engine on the calling thread with `loop` as its event loop; the
 * two texts are the host's version and short version. False, and nothing
 * started, when `loop` is NULL or lacks a callback its kind needs (see Event
 * loop); otherwise true, and the outcome arrives as events:
 * ZELTO_EVENT_ENGINE_START once started, ZELTO_EVENT_ENGINE_ALREADY_STARTED
 * when already started, ZELTO_EVENT_ENGINE_CRITICAL_ERROR when the start
 * failed. */
ZELTO_C_API bool zelto_engine_start(zelto_engine* engine, const char* app_version,
                                    const char* app_version_short,
                                    zelto_event_loop_delegate* loop) ZELTO_C_NOEXCEPT;
/* Asynchronous: ZELTO_EVENT_ENGINE_STOP reaches the delegate once the engine
 * has stopped. */
ZELTO_C_API void zelto_engine_stop(zelto_engine* engine) ZELTO_C_NOEXCEPT;
/* Runs `count` configurations in order, each repeat + 1 times. They are
 * copied: the host may change or free its handles at once, and an array of
 * zelto_test_config* passes as it is. Count 0 is answered with
 * ZELTO_EVENT_TEST_START_ERROR_NO_CONFIGS, metadata over 65535 bytes with
 * ZELTO_EVENT_TEST_START_ERROR_METADATA_INVALID, both before the call
 * returns. `skip_results_send` keeps the results from being uploaded. */
ZELTO_C_API void zelto_engine_start_tests(zelto_engine* engine, zelto_test_config* const* configs,
                                          uint32_t count, const char* metadata,
                                          bool skip_results_send) ZELTO_C_NOEXCEPT;
/* Interrupts the running test and ends the series; `reason` is not used. */
ZELTO_C_API void zelto_engine_stop_tests(zelto_engine* engine, const char* reason) ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_engine_flush_results_queue(zelto_engine* engine) ZELTO_C_NOEXCEPT;
/* Refreshes the info's servers_pools_list for one ZELTO_PROTOCOL_. */
ZELTO_C_API void zelto_engine_refresh_servers_pools_list(zelto_engine* engine,
                                                         uint32_t protocol) ZELTO_C_NOEXCEPT;
/* The user's own position. */
ZELTO_C_API void zelto_engine_set_location(zelto_engine* engine, double latitude,
                                           double longitude) ZELTO_C_NOEXCEPT;
/* Started and not yet stopped. */
ZELTO_C_API bool zelto_engine_is_active(zelto_engine* engine) ZELTO_C_NOEXCEPT;
/* The code of the last critical error (each reported as
 * ZELTO_EVENT_ENGINE_CRITICAL_ERROR), 0 when none. */
ZELTO_C_API uint16_t zelto_engine_error_code(zelto_engine* engine) ZELTO_C_NOEXCEPT;
/* The event's name ("ZeltoEventEngineStart" for ZELTO_EVENT_ENGINE_START),
 * "invalid event" for a code that is no public event (zelto_events.h marks
 * them "no name"). Static text: never freed. */
ZELTO_C_API const char* zelto_engine_event_name(zelto_engine* engine,
                                                uint32_t code) ZELTO_C_NOEXCEPT;

/* Snapshots of the engine's records: owned, editable deep copies that do not
 * follow later changes (ask again after an event). NULL when the engine holds
 * no such record (location before the first start, test before the first
 * test, last result before the first result). */
typedef struct zelto_info zelto_info;
typedef struct zelto_device zelto_device;
typedef struct zelto_network zelto_network;
typedef struct zelto_location zelto_location;
typedef struct zelto_test zelto_test;
typedef struct zelto_test_result zelto_test_result;
ZELTO_C_API zelto_info* zelto_engine_get_info(zelto_engine* engine) ZELTO_C_NOEXCEPT;
ZELTO_C_API zelto_device* zelto_engine_get_device(zelto_engine* engine) ZELTO_C_NOEXCEPT;
ZELTO_C_API zelto_network* zelto_engine_get_network(zelto_engine* engine) ZELTO_C_NOEXCEPT;
ZELTO_C_API zelto_location* zelto_engine_get_location(zelto_engine* engine) ZELTO_C_NOEXCEPT;
ZELTO_C_API zelto_test* zelto_engine_get_test(zelto_engine* engine) ZELTO_C_NOEXCEPT;
ZELTO_C_API zelto_test_result* zelto_engine_get_last_result(zelto_engine* engine) ZELTO_C_NOEXCEPT;

/* ---------------------------------------------------------------------------
 * Delegate and view containers
 *
 * The delegate forwards the engine's calls to the host's functions, each NULL
 * until set and replaceable at any time (on the loop thread, or while the
 * delegate is not set on the engine). Without an event callback events are
 * dropped; without a view callback, or when it answers NULL, the test that
 * asked runs without a view (its page or resolution fails cleanly). The
 * delegate's callbacks carry no user data.
 *
 * A view container hands the engine's frames to the host. The configuration
 * callback writes all three values: the pixel format (a ZELTO_PIXEL_FORMAT_
 * name: 3 bytes a pixel for RGB24 and BGR24, else 4), the width and the
 * height in pixels. A frame is packed lines of width times bytes per
 * pixel, top line first, valid only during the call. The engine calls
 * release when done; the host frees the container after that, and not from
 * inside one of its callbacks.
 * ------------------------------------------------------------------------ */

typedef zelto_view_container* (*zelto_view_container_cb)(uint32_t width, uint32_t height);
typedef void (*zelto_event_cb)(uint32_t code);
typedef void (*zelto_view_config_cb)(uint32_t* pixel_format, uint32_t* width, uint32_t* height,
                                     void* user);
typedef void (*zelto_view_frame_cb)(const uint8_t* data, size_t size, void* user);
typedef void (*zelto_view_release_cb)(void* user);

ZELTO_C_API zelto_delegate* zelto_engine_delegate_new(void) ZELTO_C_NOEXCEPT;
/* Freeing the delegate set on the engine first removes it from the engine. */
ZELTO_C_API void zelto_engine_delegate_free(zelto_delegate* delegate) ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_delegate_set_browse_view_container_cb(
    zelto_delegate* delegate, zelto_view_container_cb callback) ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_delegate_set_stream_view_container_cb(
    zelto_delegate* delegate, zelto_view_container_cb callback) ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_delegate_set_event_handler_cb(zelto_delegate* delegate,
                                                     zelto_event_cb callback) ZELTO_C_NOEXCEPT;

/* All three callbacks non-NULL; `user` is passed back to each, untouched. */
ZELTO_C_API zelto_view_container* zelto_view_container_new(zelto_view_config_cb config,
                                                           zelto_view_frame_cb frame,
                                                           zelto_view_release_cb release,
                                                           void* user) ZELTO_C_NOEXCEPT;
/* Calls no callback. */
ZELTO_C_API void zelto_view_container_free(zelto_view_container* container) ZELTO_C_NOEXCEPT;

/* ---------------------------------------------------------------------------
 * Event loop
 *
 * The engine runs on a loop the host drives. It hands the host three kinds
 * of unit; for each the host's creation callback returns a handle of the
 * host's own (any pointer, NULL included), and each such handle later gets
 * exactly one cancellation callback, after which the host forgets it. A unit
 * pointer is valid until the cancellation callback of its handle returns.
 *
 *   timer    after zelto_timer_get_interval ms call zelto_timer_on_timeout;
 *            a timer that is not single-shot fires every interval until
 *            cancelled. For a single-shot timer the cancellation comes inside
 *            zelto_timer_on_timeout, before the timer's work.
 *   task     call zelto_run_queued_task once, on the loop thread, in the order
 *            created. The cancellation comes inside that call, after the
 *            work; earlier when the engine withdraws the task; or after it,
 *            from the thread that created the task, when the run came before
 *            the creation callback had returned. Creation and cancellation
 *            may come from any thread: guard the queue with a lock, and keep
 *            each task's entry, with whether its run is in progress, until its
 *            cancellation. What a cancellation does depends on the calling
 *            thread (compare it with the loop thread, pthread_equal):
 *              loop thread    never waits. During a run the cancellation
 *                             comes from inside zelto_run_queued_task on this
 *                             very thread: waiting for the run to end would
 *                             wait for itself. Take the task out of the queue
 *                             if it is still there and release its entry; an
 *                             entry whose run is in progress is released once
 *                             zelto_run_queued_task has returned.
 *              another thread while the task's run is in progress: waits
 *                             (a condition variable under the queue's lock)
 *                             until zelto_run_queued_task has returned, then
 *                             returns: the engine may destroy the task as soon
 *                             as the cancellation returns. Otherwise it takes
 *                             the task out of the queue if it is still there,
 *                             releases its entry and returns at once.
 *   watcher  watch zelto_socket_watcher_get_fd for the ZELTO_WATCH_ bits of
 *            zelto_socket_watcher_get_events and call
 *            zelto_socket_watcher_on_events with the ready bits, on the loop
 *            thread, until cancelled.
 *
 * The full loop needs all six creation and cancellation callbacks. The
 * socket-less loop watches sockets on a thread of its own and needs only
 * those of timers and tasks; its readiness reports arrive as tasks.
 *
 * Freeing: the engine uses the loop until it has stopped. Free it only after
 * ZELTO_EVENT_ENGINE_STOP has reached the delegate and the callback that received it has
 * returned (zelto_engine_stop returns before that): by then every handle the
 * engine created on it has had its cancellation.
 * ------------------------------------------------------------------------ */

typedef void* (*zelto_timer_create_cb)(zelto_timer* timer, void* user);
typedef void* (*zelto_queued_task_create_cb)(zelto_queued_task* task, void* user);
typedef void* (*zelto_socket_watcher_create_cb)(zelto_socket_watcher* watcher, void* user);
typedef void (*zelto_cancel_cb)(void* host_handle, void* user);

ZELTO_C_API zelto_event_loop_delegate* zelto_event_loop_delegate_new(void) ZELTO_C_NOEXCEPT;
/* Starts its socket thread at once. */
ZELTO_C_API zelto_event_loop_delegate* zelto_socket_less_event_loop_delegate_new(void)
    ZELTO_C_NOEXCEPT;
/* Either kind; the socket-less one joins its socket thread. */
ZELTO_C_API void zelto_event_loop_delegate_free(zelto_event_loop_delegate* loop) ZELTO_C_NOEXCEPT;
/* Each stores a creation callback, a cancellation callback and the user data
 * passed to both; set them before zelto_engine_start. The socket-less loop
 * ignores the socket-watcher ones. */
ZELTO_C_API void zelto_event_loop_delegate_set_timer_callback(zelto_event_loop_delegate* loop,
                                                              zelto_timer_create_cb create,
                                                              zelto_cancel_cb cancel,
                                                              void* user) ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_event_loop_delegate_set_queued_task_callback(
    zelto_event_loop_delegate* loop, zelto_queued_task_create_cb create, zelto_cancel_cb cancel,
    void* user) ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_event_loop_delegate_set_socket_watcher_callback(
    zelto_event_loop_delegate* loop, zelto_socket_watcher_create_cb create, zelto_cancel_cb cancel,
    void* user) ZELTO_C_NOEXCEPT;

ZELTO_C_API void zelto_run_queued_task(zelto_queued_task* task) ZELTO_C_NOEXCEPT;
/* Withdraws a task that has not run; its cancellation callback follows. */
ZELTO_C_API void zelto_cancel_queued_task(zelto_queued_task* task) ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_timer_on_timeout(zelto_timer* timer) ZELTO_C_NOEXCEPT;
ZELTO_C_API int64_t zelto_timer_get_interval(const zelto_timer* timer) ZELTO_C_NOEXCEPT;
ZELTO_C_API bool zelto_timer_is_single_shot(const zelto_timer* timer) ZELTO_C_NOEXCEPT;
ZELTO_C_API int zelto_socket_watcher_get_fd(const zelto_socket_watcher* watcher) ZELTO_C_NOEXCEPT;
ZELTO_C_API int zelto_socket_watcher_get_events(const zelto_socket_watcher* watcher)
    ZELTO_C_NOEXCEPT;
ZELTO_C_API void zelto_socket_watcher_on_events(zelto_socket_watcher* watcher,
                                                int events) ZELTO_C_NOEXCEPT;

/* ---------------------------------------------------------------------------
 * Records
 *
 * 42 families, listed below. Every family F has
 *   zelto_F* zelto_F_copy(const zelto_F*)     an owned, editable deep copy
 *   void     zelto_F_free(zelto_F*)           for owned handles only
 *   char*    zelto_F_to_json(const zelto_F*)  compact JSON, keys sorted, or
 *            "<error: reason>"; the text is allocated with malloc and
 *            belongs to the caller, who releases it with free()
 *   bool     zelto_F_from_json(zelto_F*, const char* text)
 *            replaces the whole record with the JSON object (missing keys
 *            take their defaults) and makes it and all records in it
 *            editable; false, the record unchanged, when the record is not
 *            editable or the text is no JSON object of this record (an array
 *            of more than 100000 elements, at any depth, is refused too)
 * and zelto_test_config_new(), a configuration with the engine's defaults.
 *
 * Records the host owns are editable, and so is everything borrowed from
 * them; setters on a record that is not editable do nothing. (Constness of a
 * handle does not decide it: getters take const handles and hand out nested
 * handles that a configuration's setters accept.)
 *
 * Each family's list has one line per field, X(kind, family, field, member,
 * type), in the record's field order; `member` is the class API's getter, and
 * a comment after the line gives the value's unit or the names of its
 * numbers. zelto_functions.txt lists the functions the lines make.
 * The functions of a field are named zelto_<family>_<field>_<verb>:
 *
 *   VALUE    type  zelto_F_f_get(const zelto_F*)
 *   ENUM     uint32_t zelto_F_f_get(const zelto_F*)        (type names the enumeration,
 *                                                           the comment its names)
 *   TEXT     const char* zelto_F_f_get(const zelto_F*)
 *   RECORD   zelto_N* zelto_F_f_get(const zelto_F*)        borrowed (N is `type`)
 *   OPTIONAL zelto_N* zelto_F_f_get(const zelto_F*)        borrowed, NULL when absent
 *   TEXT_LIST, VALUE_LIST, RECORD_LIST
 *            uint32_t zelto_F_f_size(const zelto_F*)
 *            element zelto_F_f_get(const zelto_F*, uint32_t index): a text, a
 *            pointer to the value, or a borrowed handle; NULL when index is
 *            not below the size
 *   MAP      uint32_t zelto_F_f_size(const zelto_F*)
 *            const char* zelto_F_f_find(const zelto_F*, const char* key):
 *            the value, NULL when the key is absent
 *
 * Configuration families hold settings, each a value and an automatic flag:
 * while the flag is set the engine chooses the value; setting the value
 * clears the flag.
 *
 *   SETTING, SETTING_ENUM, SETTING_TEXT
 *            zelto_F_f_get as for VALUE, ENUM and TEXT
 *            void zelto_F_f_set(zelto_F*, value)           clears the flag
 *            bool zelto_F_f_auto_get(const zelto_F*)
 *            void zelto_F_f_auto_set(zelto_F*, bool)       keeps the value
 *   SETTING_LIST, SETTING_ENUM_LIST, SETTING_TEXT_LIST
 *            _size, _get as for lists, _auto_get, _auto_set, and
 *            bool zelto_F_f_append(zelto_F*, value)
 *            bool zelto_F_f_set(zelto_F*, uint32_t index, value)
 *            bool zelto_F_f_erase(zelto_F*, uint32_t index)  shifts the rest down
 *            (false when index is not below the size). These change the list
 *            whatever the editable flag, and leave its automatic flag alone.
 *   PART     zelto_N* zelto_F_f_get(const zelto_F*)         borrowed
 *            void zelto_F_f_set(zelto_F*, const zelto_N*)   copies the whole
 *            part in, its editable flag included; the argument stays the
 *            caller's
 *
 * Information, test and result families are read-only: getters only.
 * ------------------------------------------------------------------------ */

// clang-format off

/* Every family: its prefix and the record class. */
#define ZELTO_C_FAMILIES(F) \
    ZELTO_C_CONFIG_FAMILIES(F) \
    ZELTO_C_INFO_FAMILIES(F) \
    ZELTO_C_TEST_FAMILIES(F)

/* Test configurations: zelto_test_config_new, then settings per test part. */
#define ZELTO_C_CONFIG_FAMILIES(F) \
    F(test_config, TestConfig) \
    F(test_config_speed, TestConfigSpeed) \
    F(test_config_speed_download, TestConfigSpeedDownload) \
    F(test_config_speed_upload, TestConfigSpeedUpload) \
    F(test_config_speed_latency, TestConfigSpeedLatency) \
    F(test_config_browse, TestConfigBrowse) \
    F(test_config_stream, TestConfigStream)

/* Information: the machine, the engine's state, locations and the network. */
#define ZELTO_C_INFO_FAMILIES(F) \
    F(device, Device) \
    F(environment, Environment) \
    F(info, Info) \
    F(info_app, InfoApp) \
    F(info_infra_check, InfoInfraCheck) \
    F(info_pool, InfoPool) \
    F(info_server, InfoServer) \
    F(location, Location) \
    F(location_geocoding, LocationGeocoding) \
    F(network, Network) \
    F(network_ip, NetworkIp) \
    F(network_mobile, NetworkMobile) \
    F(network_mobile_carrier, NetworkMobileCarrier) \
    F(network_mobile_cell, NetworkMobileCell) \
    F(network_mobile_signal, NetworkMobileSignal) \
    F(network_wifi, NetworkWifi)

/* The live test and its results. */
#define ZELTO_C_TEST_FAMILIES(F) \
    F(test, Test) \
    F(test_speed, TestSpeed) \
    F(test_speed_download, TestSpeedDownload) \
    F(test_speed_upload, TestSpeedUpload) \
    F(test_speed_latency, TestSpeedLatency) \
    F(test_bitrate_sample, TestBitrateSample) \
    F(test_latency_sample, TestLatencySample) \
    F(test_server_bitrate_stats, TestServerBitrateStats) \
    F(test_server_latency_stats, TestServerLatencyStats) \
    F(test_browse, TestBrowse) \
    F(test_browse_sample, TestBrowseSample) \
    F(test_stream, TestStream) \
    F(test_stream_sample, TestStreamSample) \
    F(test_isp_api, TestIspApi) \
    F(test_isp_api_url_resp, TestIspApiUrlResp) \
    F(test_result, TestResult) \
    F(test_result_record, TestResultRecord) \
    F(test_result_share, TestResultShare) \
    F(test_result_stat, TestResultStat)

/* A test: which test runs, its pacing and repeats, the events that interrupt
 * it, environment recording, the host's metadata, and its parts. Defaults:
 * ZELTO_TEST_TYPE_FULL, idle 1000 ms, min time 0 ms, repeat 0, no events, no
 * environment, empty metadata; every flag automatic. */
#define ZELTO_C_FIELDS_test_config(X) \
    X(SETTING_ENUM, test_config, type, type, TestType) /* ZELTO_TEST_TYPE_* */ \
    X(SETTING, test_config, idle_time_before_next_test, idleTimeBeforeNextTest, uint32_t) /* ms */ \
    X(SETTING, test_config, min_time_between_tests_starts, minTimeBetweenTestsStarts, uint32_t) /* ms */ \
    X(SETTING, test_config, repeat, repeat, uint16_t) \
    X(SETTING_ENUM_LIST, test_config, custom_interrupt_events, customInterruptEvents, EventType) /* ZELTO_EVENT_* */ \
    X(PART, test_config, speed, speed, test_config_speed) \
    X(PART, test_config, browse, browse, test_config_browse) \
    X(PART, test_config, stream, stream, test_config_stream) \
    X(SETTING, test_config, environment_metadata_start, environmentMetadataStart, bool) \
    X(SETTING, test_config, environment_metadata_end, environmentMetadataEnd, bool) \
    X(SETTING_TEXT, test_config, metadata, metadata, text)

/* Defaults: pool 0, IP version 0 (4 or 6 choose one), ZELTO_PROTOCOL_HTTP,
 * TCP statistics allowed. */
#define ZELTO_C_FIELDS_test_config_speed(X) \
    X(SETTING, test_config_speed, pool_id, poolId, uint32_t) \
    X(SETTING, test_config_speed, pool_ip_version, poolIpVersion, uint8_t) \
    X(SETTING_ENUM, test_config_speed, protocol, protocol, ProtocolType) /* ZELTO_PROTOCOL_* */ \
    X(SETTING, test_config_speed, allow_tcp_info_request, allowTcpInfoRequest, bool) \
    X(PART, test_config_speed, download, download, test_config_speed_download) \
    X(PART, test_config_speed, upload, upload, test_config_speed_upload) \
    X(PART, test_config_speed, latency, latency, test_config_speed_latency)

/* Defaults: 5000 ms, slow start 0 ms, 10485760 bytes, "dat", 8 threads. */
#define ZELTO_C_FIELDS_test_config_speed_download(X) \
    X(SETTING, test_config_speed_download, duration, duration, uint32_t) /* ms */ \
    X(SETTING, test_config_speed_download, slow_start_period, slowStartPeriod, uint16_t) /* ms */ \
    X(SETTING, test_config_speed_download, file_size, fileSize, uint64_t) /* bytes */ \
    X(SETTING_TEXT, test_config_speed_download, file_type, fileType, text) \
    X(SETTING, test_config_speed_download, threads, threads, uint8_t)

/* Defaults: 5000 ms, slow start 1500 ms, 10485760 bytes, "dat", 8 threads. */
#define ZELTO_C_FIELDS_test_config_speed_upload(X) \
    X(SETTING, test_config_speed_upload, duration, duration, uint32_t) /* ms */ \
    X(SETTING, test_config_speed_upload, slow_start_period, slowStartPeriod, uint16_t) /* ms */ \
    X(SETTING, test_config_speed_upload, file_size, fileSize, uint64_t) /* bytes */ \
    X(SETTING_TEXT, test_config_speed_upload, file_type, fileType, text) \
    X(SETTING, test_config_speed_upload, threads, threads, uint8_t)

/* Defaults: 10 samples, 10 ms apart, 3000 ms time-out,
 * ZELTO_LATENCY_PROTOCOL_TCP_OC. */
#define ZELTO_C_FIELDS_test_config_speed_latency(X) \
    X(SETTING, test_config_speed_latency, samples, samples, uint8_t) \
    X(SETTING, test_config_speed_latency, samples_interval, samplesInterval, uint16_t) /* ms */ \
    X(SETTING, test_config_speed_latency, samples_timeout, samplesTimeout, uint16_t) /* ms */ \
    X(SETTING_ENUM, test_config_speed_latency, protocol, protocol, LatencyProtocolType) /* ZELTO_LATENCY_PROTOCOL_* */

/* Defaults (ms): 30000, 10000, 0, 500, 0; no URLs. */
#define ZELTO_C_FIELDS_test_config_browse(X) \
    X(SETTING, test_config_browse, global_timeout, globalTimeout, uint32_t) /* ms */ \
    X(SETTING, test_config_browse, url_timeout, urlTimeout, uint32_t) /* ms */ \
    X(SETTING, test_config_browse, fcp_timeout, fcpTimeout, uint32_t) /* ms */ \
    X(SETTING, test_config_browse, idle_time_before_next_url, idleTimeBeforeNextUrl, uint32_t) /* ms */ \
    X(SETTING, test_config_browse, min_time_between_urls_starts, minTimeBetweenUrlsStarts, uint32_t) /* ms */ \
    X(SETTING_TEXT_LIST, test_config_browse, urls, urls, text)

/* Defaults (ms): 30000, 10000, 10000, 500, 0, 10000; no resolutions, skip
 * limit 50.0, ZELTO_STREAM_PROVIDER_NONE, empty code. */
#define ZELTO_C_FIELDS_test_config_stream(X) \
    X(SETTING, test_config_stream, fetching_timeout, fetchingTimeout, uint32_t) /* ms */ \
    X(SETTING, test_config_stream, preloading_timeout, preloadingTimeout, uint32_t) /* ms */ \
    X(SETTING, test_config_stream, buffering_timeout, bufferingTimeout, uint32_t) /* ms */ \
    X(SETTING, test_config_stream, idle_time_before_next_resolution, idleTimeBeforeNextResolution, uint32_t) /* ms */ \
    X(SETTING, test_config_stream, min_time_between_resolutions_starts, minTimeBetweenResolutionsStarts, uint32_t) /* ms */ \
    X(SETTING, test_config_stream, duration_limit, durationLimit, uint32_t) /* ms of play per resolution */ \
    X(SETTING_LIST, test_config_stream, resolutions, resolutions, uint16_t) /* picture lines (720 for 720p) */ \
    X(SETTING, test_config_stream, skip_performance_limit, skipPerformanceLimit, double) /* percent */ \
    X(SETTING_ENUM, test_config_stream, provider, provider, StreamProviderType) /* ZELTO_STREAM_PROVIDER_* */ \
    X(SETTING_TEXT, test_config_stream, code, code, text)

#define ZELTO_C_FIELDS_device(X) \
    X(TEXT, device, system_brand, systemBrand, text) \
    X(TEXT, device, system_model, systemModel, text) \
    X(TEXT, device, board_brand, boardBrand, text) \
    X(TEXT, device, board_model, boardModel, text) \
    X(TEXT, device, zelto_brand, zeltoBrand, text) \
    X(TEXT, device, zelto_model, zeltoModel, text) \
    X(TEXT, device, zelto_hashtag, zeltoHashtag, text) \
    X(TEXT, device, uuid, uuid, text) \
    X(TEXT, device, os, os, text) \
    X(TEXT, device, os_type, osType, text) \
    X(TEXT, device, os_version, osVersion, text) \
    X(TEXT, device, os_code_name, osCodeName, text) \
    X(TEXT, device, os_flavor, osFlavor, text) \
    X(TEXT, device, os_language, osLanguage, text) \
    X(VALUE, device, hacked_device, hackedDevice, bool) \
    X(TEXT, device, cpu_brand, cpuBrand, text) \
    X(TEXT, device, cpu_model, cpuModel, text) \
    X(TEXT, device, cpu_architecture, cpuArchitecture, text) \
    X(VALUE, device, cpu_frequency, cpuFrequency, uint64_t) /* MHz */ \
    X(VALUE, device, cpu_cores, cpuCores, uint16_t) \
    X(VALUE, device, cpu_aes_support, cpuAesSupport, bool) \
    X(TEXT, device, kernel_type, kernelType, text) \
    X(TEXT, device, kernel_version, kernelVersion, text) \
    X(VALUE, device, ram, ram, uint64_t) /* bytes */

#define ZELTO_C_FIELDS_environment(X) \
    X(VALUE, environment, battery_level, batteryLevel, double) /* the source's scale; 0 when the engine built it */ \
    X(VALUE, environment, battery_charging, batteryCharging, bool) \
    X(TEXT, environment, metadata, metadata, text)

#define ZELTO_C_FIELDS_info(X) \
    X(RECORD, info, app, app, info_app) \
    X(VALUE, info, hni_updating, hniUpdating, bool) \
    X(VALUE, info, hni_updating_progress, hniUpdatingProgress, double) \
    X(TEXT_LIST, info, databases_paths, databasesPaths, text) \
    X(RECORD_LIST, info, servers_pools_list, serversPoolsList, info_pool) \
    X(VALUE, info, tests_active, testsActive, bool) \
    X(VALUE, info, tests_total, testsTotal, uint32_t) \
    X(VALUE, info, tests_current_index, testsCurrentIndex, uint32_t) \
    X(ENUM, info, next_test_type, nextTestType, TestType) /* ZELTO_TEST_TYPE_* */ \
    X(TEXT, info, scenario_metadata, scenarioMetadata, text) \
    X(VALUE, info, queue_flushing, queueFlushing, bool) \
    X(VALUE, info, queue_size, queueSize, uint32_t) \
    X(RECORD, info, infra_check, infraCheck, info_infra_check)

#define ZELTO_C_FIELDS_info_app(X) \
    X(TEXT, info_app, app_platform, appPlatform, text) \
    X(TEXT, info_app, app_version, appVersion, text) \
    X(TEXT, info_app, app_version_short, appVersionShort, text) \
    X(TEXT, info_app, engine_version, engineVersion, text) \
    X(TEXT, info_app, engine_version_short, engineVersionShort, text)

#define ZELTO_C_FIELDS_info_infra_check(X) \
    X(VALUE, info_infra_check, alive, alive, bool) \
    X(MAP, info_infra_check, messages, messages, text)

#define ZELTO_C_FIELDS_info_pool(X) \
    X(VALUE, info_pool, pool_id, poolId, uint32_t) \
    X(TEXT, info_pool, name, name, text) \
    X(TEXT, info_pool, type, type, text) \
    X(VALUE, info_pool, ip_v6, ipV6, bool) \
    X(TEXT, info_pool, hoster, hoster, text) \
    X(TEXT, info_pool, hoster_url, hosterUrl, text) \
    X(TEXT, info_pool, hoster_logo_url, hosterLogoUrl, text) \
    X(TEXT, info_pool, provider, provider, text) \
    X(VALUE, info_pool, global_bandwidth, globalBandwidth, uint32_t) /* Mbit/s */ \
    X(VALUE, info_pool, location_latitude, locationLatitude, double) /* degrees */ \
    X(VALUE, info_pool, location_longitude, locationLongitude, double) /* degrees */ \
    X(TEXT, info_pool, location_country, locationCountry, text) \
    X(TEXT, info_pool, location_aal1, locationAal1, text) \
    X(TEXT, info_pool, location_aal2, locationAal2, text) \
    X(TEXT, info_pool, location_aal3, locationAal3, text) \
    X(TEXT, info_pool, location_city, locationCity, text)

#define ZELTO_C_FIELDS_info_server(X) \
    X(VALUE, info_server, server_id, serverId, uint32_t) \
    X(TEXT, info_server, name, name, text) \
    X(TEXT, info_server, host_name, hostName, text) \
    X(TEXT, info_server, ip, ip, text) \
    X(VALUE, info_server, ip_version, ipVersion, uint8_t) \
    X(TEXT, info_server, download_url, downloadUrl, text) \
    X(TEXT, info_server, upload_url, uploadUrl, text) \
    X(TEXT, info_server, latency_url, latencyUrl, text) \
    X(VALUE, info_server, tcp_port, tcpPort, uint16_t) \
    X(VALUE, info_server, up_link, upLink, uint32_t) /* as the web service gives it */ \
    X(VALUE, info_server, down_link, downLink, uint32_t) /* as the web service gives it */

#define ZELTO_C_FIELDS_location(X) \
    X(VALUE, location, timestamp, timestamp, uint64_t) /* 100-ns ticks since 1970-01-01 00:00 UTC; 0 for the user's */ \
    X(ENUM, location, type, type, LocationType) /* ZELTO_LOCATION_TYPE_* */ \
    X(VALUE, location, latitude, latitude, double) /* degrees */ \
    X(VALUE, location, longitude, longitude, double) /* degrees */ \
    X(VALUE, location, accuracy, accuracy, double) /* carried only: no unit fixed */ \
    X(VALUE, location, altitude, altitude, double) /* carried only: no unit fixed */ \
    X(VALUE, location, altitude_accuracy, altitudeAccuracy, double) /* carried only: no unit fixed */ \
    X(VALUE, location, fake, fake, bool)

#define ZELTO_C_FIELDS_location_geocoding(X) \
    X(TEXT, location_geocoding, country, country, text) \
    X(TEXT, location_geocoding, aal1, aal1, text) \
    X(TEXT, location_geocoding, aal2, aal2, text) \
    X(TEXT, location_geocoding, locality, locality, text) \
    X(TEXT, location_geocoding, full_address, fullAddress, text)

#define ZELTO_C_FIELDS_network(X) \
    X(ENUM, network, type, type, NetworkInterfaceType) /* ZELTO_NETWORK_TYPE_* */ \
    X(VALUE, network, type_system, typeSystem, uint32_t) \
    X(TEXT, network, mac_address, macAddress, text) \
    X(TEXT, network, name, name, text) \
    X(TEXT, network, controller_name, controllerName, text) \
    X(VALUE, network, down_link_speed, downLinkSpeed, uint64_t) /* Mbit/s */ \
    X(VALUE, network, up_link_speed, upLinkSpeed, uint64_t) /* Mbit/s */ \
    X(TEXT, network, duplex_mode, duplexMode, text) \
    X(OPTIONAL, network, ip_v4, ipV4, network_ip) \
    X(OPTIONAL, network, ip_v6, ipV6, network_ip) \
    X(VALUE, network, ip_default_stack, ipDefaultStack, uint8_t) \
    X(OPTIONAL, network, wifi, wifi, network_wifi) \
    X(OPTIONAL, network, mobile, mobile, network_mobile) \
    X(OPTIONAL, network, mobile_secondary, mobileSecondary, network_mobile) \
    X(TEXT, network, vpns, vpns, text)

#define ZELTO_C_FIELDS_network_ip(X) \
    X(VALUE, network_ip, available, available, bool) \
    X(VALUE_LIST, network_ip, opened_ports, openedPorts, uint16_t) \
    X(TEXT, network_ip, isp_name, ispName, text) \
    X(TEXT, network_ip, isp_country, ispCountry, text) \
    X(TEXT, network_ip, address, address, text) \
    X(TEXT, network_ip, address_reverse, addressReverse, text) \
    X(TEXT, network_ip, address_local, addressLocal, text) \
    X(TEXT, network_ip, address_gateway, addressGateway, text) \
    X(TEXT, network_ip, asn, asn, text) \
    X(TEXT, network_ip, technology, technology, text) \
    X(TEXT, network_ip, comment, comment, text)

#define ZELTO_C_FIELDS_network_mobile(X) \
    X(TEXT, network_mobile, isp_id, ispId, text) \
    X(TEXT, network_mobile, isp_name, ispName, text) \
    X(TEXT, network_mobile, sim_id, simId, text) \
    X(TEXT, network_mobile, sim_operator, simOperator, text) \
    X(VALUE, network_mobile, sim_mcc, simMcc, uint16_t) \
    X(VALUE, network_mobile, sim_mnc, simMnc, uint16_t) \
    X(TEXT, network_mobile, apn, apn, text) \
    X(VALUE, network_mobile, cellular_modem, cellularModem, bool) \
    X(VALUE, network_mobile, network_roaming, networkRoaming, bool) \
    X(TEXT, network_mobile, network_operator, networkOperator, text) \
    X(VALUE, network_mobile, network_mcc, networkMcc, uint16_t) \
    X(VALUE, network_mobile, network_mnc, networkMnc, uint16_t) \
    X(TEXT, network_mobile, system_operator, systemOperator, text) \
    X(TEXT, network_mobile, generation, generation, text) \
    X(VALUE, network_mobile, generation_short, generationShort, uint8_t) \
    X(TEXT, network_mobile, technology, technology, text) \
    X(TEXT, network_mobile, technology_short, technologyShort, text) \
    X(RECORD_LIST, network_mobile, carriers, carriers, network_mobile_carrier)

#define ZELTO_C_FIELDS_network_mobile_carrier(X) \
    X(RECORD, network_mobile_carrier, cell, cell, network_mobile_cell) \
    X(RECORD, network_mobile_carrier, signal, signal, network_mobile_signal) \
    X(ENUM, network_mobile_carrier, status, status, CarrierStatus) /* ZELTO_CARRIER_STATUS_* */ \
    X(TEXT, network_mobile_carrier, mode, mode, text) \
    X(VALUE, network_mobile_carrier, registred, registred, bool) \
    X(VALUE, network_mobile_carrier, generation, generation, uint8_t)

#define ZELTO_C_FIELDS_network_mobile_cell(X) \
    X(TEXT, network_mobile_cell, cell_id, cellId, text) \
    X(TEXT, network_mobile_cell, lac, lac, text) \
    X(TEXT, network_mobile_cell, tac, tac, text) \
    X(TEXT, network_mobile_cell, psc, psc, text) \
    X(TEXT, network_mobile_cell, pci, pci, text) \
    X(TEXT, network_mobile_cell, base_station_id, baseStationId, text) \
    X(TEXT, network_mobile_cell, network_id, networkId, text) \
    X(TEXT, network_mobile_cell, system_id, systemId, text) \
    X(VALUE, network_mobile_cell, arfcn, arfcn, int32_t) \
    X(VALUE, network_mobile_cell, cid, cid, int32_t) \
    X(VALUE, network_mobile_cell, rnc, rnc, int32_t) \
    X(VALUE, network_mobile_cell, enb, enb, int32_t) \
    X(VALUE, network_mobile_cell, bandwidth, bandwidth, int32_t) \
    X(TEXT, network_mobile_cell, ca, ca, text)

#define ZELTO_C_FIELDS_network_mobile_signal(X) \
    X(VALUE, network_mobile_signal, rssi, rssi, int32_t) \
    X(VALUE, network_mobile_signal, rssi_system, rssiSystem, int32_t) \
    X(VALUE, network_mobile_signal, rscp, rscp, int32_t) \
    X(VALUE, network_mobile_signal, rsrp, rsrp, int32_t) \
    X(VALUE, network_mobile_signal, rsrp_system, rsrpSystem, int32_t) \
    X(VALUE, network_mobile_signal, rsrq, rsrq, int32_t) \
    X(VALUE, network_mobile_signal, rssnr, rssnr, int32_t) \
    X(VALUE, network_mobile_signal, cqi, cqi, int32_t) \
    X(VALUE, network_mobile_signal, level, level, uint8_t) \
    X(VALUE, network_mobile_signal, level_system, levelSystem, uint8_t) \
    X(VALUE, network_mobile_signal, asu, asu, int32_t) \
    X(VALUE, network_mobile_signal, ber, ber, int32_t) \
    X(VALUE, network_mobile_signal, snr, snr, int32_t) \
    X(VALUE, network_mobile_signal, ecio, ecio, int32_t) \
    X(VALUE, network_mobile_signal, timing_advance, timingAdvance, int32_t) \
    X(VALUE, network_mobile_signal, csi_rsrp, csiRsrp, int32_t) \
    X(VALUE, network_mobile_signal, csi_rsrq, csiRsrq, int32_t) \
    X(VALUE, network_mobile_signal, csi_sinr, csiSinr, int32_t) \
    X(VALUE, network_mobile_signal, ss_rsrp, ssRsrp, int32_t) \
    X(VALUE, network_mobile_signal, ss_rsrq, ssRsrq, int32_t) \
    X(VALUE, network_mobile_signal, ss_sinr, ssSinr, int32_t)

#define ZELTO_C_FIELDS_network_wifi(X) \
    X(TEXT, network_wifi, ssid, ssid, text) \
    X(TEXT, network_wifi, bssid, bssid, text) \
    X(VALUE, network_wifi, frequency, frequency, uint32_t) /* as its JSON source gave it */ \
    X(TEXT, network_wifi, standard, standard, text) \
    X(VALUE, network_wifi, signal_rssi, signalRssi, int16_t) /* dBm */ \
    X(VALUE, network_wifi, signal_level, signalLevel, uint8_t) /* 0 to 100 */

/* The live test; zelto_test_config_get gives its configuration. */
#define ZELTO_C_FIELDS_test(X) \
    X(VALUE, test, running, running, bool) \
    X(VALUE, test, time_before_next_test, timeBeforeNextTest, uint32_t) /* ms */ \
    X(ENUM, test, step, step, EventType) /* ZELTO_EVENT_* */ \
    X(VALUE, test, interrupted, interrupted, bool) \
    X(ENUM, test, interrupt_event, interruptEvent, EventType) /* ZELTO_EVENT_* */ \
    X(ENUM, test, interrupt_step, interruptStep, EventType) /* ZELTO_EVENT_* */ \
    X(OPTIONAL, test, speed, speed, test_speed) \
    X(OPTIONAL, test, browse, browse, test_browse) \
    X(OPTIONAL, test, stream, stream, test_stream) \
    X(ENUM, test, global_status, globalStatus, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(VALUE, test, global_bytes_transferred, globalBytesTransferred, uint64_t) /* bytes */ \
    X(OPTIONAL, test, isp_api, ispApi, test_isp_api) \
    X(RECORD, test, config, config, test_config)

#define ZELTO_C_FIELDS_test_speed(X) \
    X(ENUM, test_speed, status, status, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(RECORD, test_speed, pool, pool, info_pool) \
    X(VALUE, test_speed, ip_default_stack, ipDefaultStack, uint8_t) \
    X(VALUE, test_speed, source_port_range_min, sourcePortRangeMin, uint16_t) \
    X(VALUE, test_speed, source_port_range_max, sourcePortRangeMax, uint16_t) \
    X(OPTIONAL, test_speed, download, download, test_speed_download) \
    X(OPTIONAL, test_speed, upload, upload, test_speed_upload) \
    X(OPTIONAL, test_speed, latency, latency, test_speed_latency)

#define ZELTO_C_FIELDS_test_speed_download(X) \
    X(VALUE, test_speed_download, threads, threads, uint8_t) \
    X(VALUE, test_speed_download, duration, duration, uint32_t) /* ms of regular period so far */ \
    X(VALUE, test_speed_download, slow_start_duration, slowStartDuration, uint32_t) /* ms */ \
    X(VALUE, test_speed_download, connection_time, connectionTime, uint32_t) /* ms */ \
    X(VALUE, test_speed_download, handshake_time, handshakeTime, uint32_t) /* ms */ \
    X(VALUE, test_speed_download, average_excluding_slow_start, averageExcludingSlowStart, double) /* bit/s */ \
    X(VALUE, test_speed_download, average_including_slow_start, averageIncludingSlowStart, double) /* bit/s */ \
    X(VALUE, test_speed_download, peak, peak, double) /* bit/s */ \
    X(VALUE, test_speed_download, tcp_packet_loss, tcpPacketLoss, double) /* percent; -1 when unknown */ \
    X(VALUE, test_speed_download, tcp_loaded_latency, tcpLoadedLatency, double) /* ms; -1 when unknown */ \
    X(VALUE, test_speed_download, tcp_loaded_jitter, tcpLoadedJitter, double) /* ms; -1 when unknown */ \
    X(VALUE, test_speed_download, bytes_transferred, bytesTransferred, uint64_t) /* bytes */ \
    X(RECORD_LIST, test_speed_download, samples, samples, test_bitrate_sample) \
    X(RECORD_LIST, test_speed_download, servers_stats, serversStats, test_server_bitrate_stats) \
    X(TEXT_LIST, test_speed_download, server_identifiers, serverIdentifiers, text)

#define ZELTO_C_FIELDS_test_speed_upload(X) \
    X(VALUE, test_speed_upload, threads, threads, uint8_t) \
    X(VALUE, test_speed_upload, duration, duration, uint32_t) /* ms of regular period so far */ \
    X(VALUE, test_speed_upload, slow_start_duration, slowStartDuration, uint32_t) /* ms */ \
    X(VALUE, test_speed_upload, connection_time, connectionTime, uint32_t) /* ms */ \
    X(VALUE, test_speed_upload, handshake_time, handshakeTime, uint32_t) /* ms */ \
    X(VALUE, test_speed_upload, average_excluding_slow_start, averageExcludingSlowStart, double) /* bit/s */ \
    X(VALUE, test_speed_upload, average_including_slow_start, averageIncludingSlowStart, double) /* bit/s */ \
    X(VALUE, test_speed_upload, peak, peak, double) /* bit/s */ \
    X(VALUE, test_speed_upload, tcp_loaded_latency, tcpLoadedLatency, double) /* ms; -1 when unknown */ \
    X(VALUE, test_speed_upload, tcp_loaded_jitter, tcpLoadedJitter, double) /* ms; -1 when unknown */ \
    X(VALUE, test_speed_upload, bytes_transferred, bytesTransferred, uint64_t) /* bytes */ \
    X(RECORD_LIST, test_speed_upload, samples, samples, test_bitrate_sample) \
    X(RECORD_LIST, test_speed_upload, servers_stats, serversStats, test_server_bitrate_stats) \
    X(TEXT_LIST, test_speed_upload, server_identifiers, serverIdentifiers, text)

#define ZELTO_C_FIELDS_test_speed_latency(X) \
    X(VALUE, test_speed_latency, average, average, double) /* ms */ \
    X(VALUE, test_speed_latency, minimum, minimum, double) /* ms */ \
    X(VALUE, test_speed_latency, median, median, double) /* ms */ \
    X(VALUE, test_speed_latency, jitter, jitter, double) /* ms */ \
    X(RECORD_LIST, test_speed_latency, samples, samples, test_latency_sample) \
    X(RECORD_LIST, test_speed_latency, servers_stats, serversStats, test_server_latency_stats) \
    X(TEXT_LIST, test_speed_latency, server_identifiers, serverIdentifiers, text)

#define ZELTO_C_FIELDS_test_bitrate_sample(X) \
    X(VALUE, test_bitrate_sample, time_progress_excluding_slow_start, timeProgressExcludingSlowStart, double) /* percent */ \
    X(VALUE, test_bitrate_sample, time_progress_including_slow_start, timeProgressIncludingSlowStart, double) /* percent */ \
    X(VALUE, test_bitrate_sample, size_progress_including_slow_start, sizeProgressIncludingSlowStart, double) /* percent */ \
    X(VALUE, test_bitrate_sample, slow_start_period, slowStartPeriod, bool) \
    X(VALUE, test_bitrate_sample, bitrate, bitrate, double) /* bit/s */ \
    X(VALUE, test_bitrate_sample, duration, duration, uint32_t) /* ms since the previous sample */ \
    X(VALUE, test_bitrate_sample, bytes_transferred, bytesTransferred, uint64_t) /* bytes */

#define ZELTO_C_FIELDS_test_latency_sample(X) \
    X(ENUM, test_latency_sample, status, status, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(VALUE, test_latency_sample, progress, progress, double) /* percent */ \
    X(VALUE, test_latency_sample, latency, latency, double) /* ms; 0 when not answered */

#define ZELTO_C_FIELDS_test_server_bitrate_stats(X) \
    X(RECORD, test_server_bitrate_stats, server, server, info_server) \
    X(TEXT, test_server_bitrate_stats, tag, tag, text) \
    X(VALUE, test_server_bitrate_stats, bytes_transferred, bytesTransferred, uint64_t) /* bytes */ \
    X(VALUE, test_server_bitrate_stats, average_excluding_slow_start, averageExcludingSlowStart, double) /* bit/s */ \
    X(VALUE, test_server_bitrate_stats, average_including_slow_start, averageIncludingSlowStart, double) /* bit/s */ \
    X(VALUE, test_server_bitrate_stats, peak, peak, double) /* bit/s */ \
    X(VALUE, test_server_bitrate_stats, tcp_packet_loss, tcpPacketLoss, double) /* percent; -1 when unknown */ \
    X(VALUE, test_server_bitrate_stats, tcp_loaded_latency, tcpLoadedLatency, double) /* ms; -1 when unknown */ \
    X(VALUE, test_server_bitrate_stats, tcp_loaded_jitter, tcpLoadedJitter, double) /* ms; -1 when unknown */ \
    X(TEXT, test_server_bitrate_stats, tcp_info, tcpInfo, text) \
    X(RECORD_LIST, test_server_bitrate_stats, samples, samples, test_bitrate_sample)

#define ZELTO_C_FIELDS_test_server_latency_stats(X) \
    X(RECORD, test_server_latency_stats, server, server, info_server) \
    X(TEXT, test_server_latency_stats, tag, tag, text) \
    X(VALUE, test_server_latency_stats, average, average, double) /* ms */ \
    X(VALUE, test_server_latency_stats, minimum, minimum, double) /* ms */ \
    X(VALUE, test_server_latency_stats, jitter, jitter, double) /* ms */ \
    X(RECORD_LIST, test_server_latency_stats, samples, samples, test_latency_sample)

#define ZELTO_C_FIELDS_test_browse(X) \
    X(ENUM, test_browse, status, status, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(VALUE, test_browse, ip_default_stack, ipDefaultStack, uint8_t) \
    X(VALUE, test_browse, global_progress, globalProgress, double) /* percent */ \
    X(VALUE, test_browse, time_before_next_url, timeBeforeNextUrl, uint32_t) /* ms */ \
    X(VALUE, test_browse, time_elapsed, timeElapsed, uint32_t) /* ms */ \
    X(VALUE, test_browse, performance_rate_average, performanceRateAverage, double) /* percent; NaN when no page ran */ \
    X(VALUE, test_browse, bytes_transferred, bytesTransferred, uint64_t) /* bytes */ \
    X(RECORD_LIST, test_browse, samples, samples, test_browse_sample)

#define ZELTO_C_FIELDS_test_browse_sample(X) \
    X(ENUM, test_browse_sample, status, status, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(VALUE, test_browse_sample, progress, progress, double) /* percent */ \
    X(TEXT, test_browse_sample, url, url, text) \
    X(VALUE, test_browse_sample, url_id, urlId, uint32_t) \
    X(VALUE, test_browse_sample, first_contentful_paint, firstContentfulPaint, uint32_t) /* ms */ \
    X(VALUE, test_browse_sample, loading_time, loadingTime, uint32_t) /* ms */ \
    X(VALUE, test_browse_sample, performance_rate, performanceRate, double) /* percent */ \
    X(VALUE, test_browse_sample, bytes_transferred, bytesTransferred, uint64_t) /* bytes */

#define ZELTO_C_FIELDS_test_stream(X) \
    X(ENUM, test_stream, status, status, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(VALUE, test_stream, ip_default_stack, ipDefaultStack, uint8_t) \
    X(TEXT, test_stream, player, player, text) \
    X(TEXT, test_stream, player_version, playerVersion, text) \
    X(ENUM, test_stream, provider, provider, StreamProviderType) /* ZELTO_STREAM_PROVIDER_* */ \
    X(TEXT, test_stream, code, code, text) \
    X(VALUE, test_stream, video_id, videoId, uint32_t) \
    X(VALUE, test_stream, global_progress, globalProgress, double) /* percent */ \
    X(VALUE, test_stream, current_playing_progress, currentPlayingProgress, double) /* percent */ \
    X(VALUE, test_stream, current_loading_progress, currentLoadingProgress, double) /* percent */ \
    X(VALUE, test_stream, time_before_next_resolution, timeBeforeNextResolution, uint32_t) /* ms */ \
    X(VALUE, test_stream, time_elapsed, timeElapsed, uint32_t) /* ms */ \
    X(VALUE, test_stream, performance_rate_average, performanceRateAverage, double) /* percent; NaN when no resolution ran */ \
    X(VALUE, test_stream, bytes_transferred, bytesTransferred, uint64_t) /* bytes */ \
    X(RECORD_LIST, test_stream, samples, samples, test_stream_sample)

#define ZELTO_C_FIELDS_test_stream_sample(X) \
    X(ENUM, test_stream_sample, status, status, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(VALUE, test_stream_sample, progress, progress, double) /* percent */ \
    X(TEXT, test_stream_sample, server_host, serverHost, text) \
    X(VALUE, test_stream_sample, resolution, resolution, uint16_t) /* picture lines */ \
    X(VALUE, test_stream_sample, width, width, uint16_t) /* pixels */ \
    X(VALUE, test_stream_sample, height, height, uint16_t) /* pixels */ \
    X(VALUE, test_stream_sample, fps, fps, uint8_t) /* frames/s */ \
    X(TEXT, test_stream_sample, transport, transport, text) \
    X(TEXT, test_stream_sample, codec, codec, text) \
    X(TEXT, test_stream_sample, codec_id, codecId, text) \
    X(TEXT, test_stream_sample, codec_features, codecFeatures, text) \
    X(VALUE, test_stream_sample, loading_time, loadingTime, uint32_t) /* ms */ \
    X(VALUE, test_stream_sample, buffering_time, bufferingTime, uint32_t) /* ms */ \
    X(VALUE, test_stream_sample, buffering_count, bufferingCount, uint16_t) \
    X(VALUE, test_stream_sample, playing_time, playingTime, uint32_t) /* ms of media */ \
    X(VALUE, test_stream_sample, performance_rate, performanceRate, double) /* percent */ \
    X(VALUE, test_stream_sample, bytes_transferred, bytesTransferred, uint64_t) /* bytes */

#define ZELTO_C_FIELDS_test_isp_api(X) \
    X(TEXT, test_isp_api, api_spec, apiSpec, text) \
    X(TEXT, test_isp_api, ipv4, ipv4, text) \
    X(TEXT, test_isp_api, ipv6, ipv6, text) \
    X(TEXT, test_isp_api, auth_status, authStatus, text) \
    X(VALUE, test_isp_api, auth_status_code, authStatusCode, uint16_t) \
    X(TEXT, test_isp_api, auth_error, authError, text) \
    X(VALUE, test_isp_api, auth_time, authTime, uint64_t) /* as the web service gives it */ \
    X(OPTIONAL, test_isp_api, api_start_resp, apiStartResp, test_isp_api_url_resp) \
    X(OPTIONAL, test_isp_api, api_end_resp, apiEndResp, test_isp_api_url_resp)

#define ZELTO_C_FIELDS_test_isp_api_url_resp(X) \
    X(TEXT, test_isp_api_url_resp, url, url, text) \
    X(TEXT, test_isp_api_url_resp, method, method, text) \
    X(VALUE, test_isp_api_url_resp, status_code, statusCode, uint16_t) \
    X(TEXT, test_isp_api_url_resp, status_message, statusMessage, text) \
    X(MAP, test_isp_api_url_resp, headers, headers, text) \
    X(TEXT, test_isp_api_url_resp, body, body, text) \
    X(VALUE, test_isp_api_url_resp, time, time, uint32_t) /* ms */

/* A finished test; its JSON is the form in which results are stored and
 * exchanged. */
#define ZELTO_C_FIELDS_test_result(X) \
    X(VALUE, test_result, result_id, resultId, uint64_t) \
    X(TEXT, test_result, result_key, resultKey, text) \
    X(VALUE, test_result, interrupted, interrupted, bool) \
    X(ENUM, test_result, interrupt_event, interruptEvent, EventType) /* ZELTO_EVENT_* */ \
    X(ENUM, test_result, interrupt_step, interruptStep, EventType) /* ZELTO_EVENT_* */ \
    X(ENUM, test_result, global_status, globalStatus, TestStatusType) /* ZELTO_TEST_STATUS_* */ \
    X(VALUE, test_result, global_bytes_transferred, globalBytesTransferred, uint64_t) /* bytes */ \
    X(VALUE, test_result, score, score, uint64_t) \
    X(TEXT, test_result, scenario_metadata, scenarioMetadata, text) \
    X(TEXT, test_result, scenario_run_id, scenarioRunId, text) \
    X(TEXT, test_result, metadata, metadata, text) \
    X(VALUE, test_result, date_start, dateStart, uint64_t) /* seconds since 1970-01-01 00:00 UTC */ \
    X(VALUE, test_result, date_end, dateEnd, uint64_t) /* seconds since 1970-01-01 00:00 UTC */ \
    X(VALUE, test_result, global_time_elapsed, globalTimeElapsed, uint32_t) /* ms */ \
    X(RECORD, test_result, app, app, info_app) \
    X(RECORD, test_result, device, device, device) \
    X(RECORD, test_result, network_start, networkStart, network) \
    X(RECORD, test_result, network_end, networkEnd, network) \
    X(RECORD, test_result, network_best, networkBest, network) \
    X(OPTIONAL, test_result, location_start, locationStart, location) \
    X(OPTIONAL, test_result, location_end, locationEnd, location) \
    X(OPTIONAL, test_result, location_user, locationUser, location) \
    X(OPTIONAL, test_result, location_geocoding, locationGeocoding, location_geocoding) \
    X(OPTIONAL, test_result, environment_start, environmentStart, environment) \
    X(OPTIONAL, test_result, environment_end, environmentEnd, environment) \
    X(OPTIONAL, test_result, speed, speed, test_speed) \
    X(OPTIONAL, test_result, browse, browse, test_browse) \
    X(OPTIONAL, test_result, stream, stream, test_stream) \
    X(OPTIONAL, test_result, share, share, test_result_share) \
    X(RECORD_LIST, test_result, country_stats, countryStats, test_result_stat) \
    X(OPTIONAL, test_result, country_record, countryRecord, test_result_record) \
    X(RECORD_LIST, test_result, local_stats, localStats, test_result_stat) \
    X(OPTIONAL, test_result, local_record, localRecord, test_result_record) \
    X(OPTIONAL, test_result, isp_api, ispApi, test_isp_api) \
    X(RECORD, test_result, config, config, test_config)

#define ZELTO_C_FIELDS_test_result_record(X) \
    X(VALUE, test_result_record, last_update, lastUpdate, uint64_t) /* seconds since 1970-01-01 00:00 UTC */ \
    X(TEXT, test_result_record, isp, isp, text) \
    X(VALUE, test_result_record, value, value, double) /* as the web service gives it */

#define ZELTO_C_FIELDS_test_result_share(X) \
    X(TEXT, test_result_share, result_url, resultUrl, text) \
    X(TEXT, test_result_share, picture_url, pictureUrl, text) \
    X(TEXT, test_result_share, facebook_url, facebookUrl, text) \
    X(TEXT, test_result_share, twitter_url, twitterUrl, text)

#define ZELTO_C_FIELDS_test_result_stat(X) \
    X(VALUE, test_result_stat, last_update, lastUpdate, uint64_t) /* seconds since 1970-01-01 00:00 UTC */ \
    X(VALUE, test_result_stat, samples, samples, uint32_t) \
    X(TEXT, test_result_stat, isp, isp, text) \
    X(TEXT, test_result_stat, isp_color, ispColor, text) \
    X(VALUE, test_result_stat, score_average, scoreAverage, double) /* as the web service gives it */ \
    X(VALUE, test_result_stat, download_average, downloadAverage, double) /* as the web service gives it */ \
    X(VALUE, test_result_stat, upload_average, uploadAverage, double) /* as the web service gives it */ \
    X(VALUE, test_result_stat, browse_average, browseAverage, double) /* as the web service gives it */ \
    X(VALUE, test_result_stat, stream_average, streamAverage, double) /* as the web service gives it */

// clang-format on

/* ---------------------------------------------------------------------------
 * The declarations the lists above produce.
 * ------------------------------------------------------------------------ */

#define ZELTO_C_NAME(family, field, verb) zelto_##family##_##field##_##verb

#define ZELTO_C_DECLARE_HANDLE(family, Class) typedef struct zelto_##family zelto_##family;

#define ZELTO_C_DECLARE_COMMON(family, Class)                                                  \
    ZELTO_C_API zelto_##family* zelto_##family##_copy(const zelto_##family* record)            \
        ZELTO_C_NOEXCEPT;                                                                      \
    ZELTO_C_API void zelto_##family##_free(zelto_##family* record) ZELTO_C_NOEXCEPT;           \
    ZELTO_C_API char* zelto_##family##_to_json(const zelto_##family* record) ZELTO_C_NOEXCEPT; \
    ZELTO_C_API bool zelto_##family##_from_json(zelto_##family* record, const char* text)      \
        ZELTO_C_NOEXCEPT;

#define ZELTO_C_DECLARE_GET(family, field, result)                                    \
    ZELTO_C_API result ZELTO_C_NAME(family, field, get)(const zelto_##family* record) \
        ZELTO_C_NOEXCEPT;
#define ZELTO_C_DECLARE_SIZE(family, field)                                              \
    ZELTO_C_API uint32_t ZELTO_C_NAME(family, field, size)(const zelto_##family* record) \
        ZELTO_C_NOEXCEPT;
#define ZELTO_C_DECLARE_GET_AT(family, field, element)                                 \
    ZELTO_C_API element ZELTO_C_NAME(family, field, get)(const zelto_##family* record, \
                                                         uint32_t index) ZELTO_C_NOEXCEPT;
#define ZELTO_C_DECLARE_SET(family, field, argument)                                           \
    ZELTO_C_API void ZELTO_C_NAME(family, field, set)(zelto_##family * record, argument value) \
        ZELTO_C_NOEXCEPT;
#define ZELTO_C_DECLARE_AUTO(family, field)                                              \
    ZELTO_C_API bool ZELTO_C_NAME(family, field, auto_get)(const zelto_##family* record) \
        ZELTO_C_NOEXCEPT;                                                                \
    ZELTO_C_API void ZELTO_C_NAME(family, field, auto_set)(zelto_##family * record,      \
                                                           bool automatic) ZELTO_C_NOEXCEPT;
#define ZELTO_C_DECLARE_EDITABLE_LIST(family, field, element, argument)                           \
    ZELTO_C_DECLARE_SIZE(family, field)                                                           \
    ZELTO_C_DECLARE_GET_AT(family, field, element)                                                \
    ZELTO_C_API bool ZELTO_C_NAME(family, field, append)(zelto_##family * record, argument value) \
        ZELTO_C_NOEXCEPT;                                                                         \
    ZELTO_C_API bool ZELTO_C_NAME(family, field, set)(zelto_##family * record, uint32_t index,    \
                                                      argument value) ZELTO_C_NOEXCEPT;           \
    ZELTO_C_API bool ZELTO_C_NAME(family, field, erase)(zelto_##family * record, uint32_t index)  \
        ZELTO_C_NOEXCEPT;                                                                         \
    ZELTO_C_DECLARE_AUTO(family, field)

#define ZELTO_C_DECLARE_VALUE(family, field, type) ZELTO_C_DECLARE_GET(family, field, type)
#define ZELTO_C_DECLARE_ENUM(family, field, type) ZELTO_C_DECLARE_GET(family, field, uint32_t)
#define ZELTO_C_DECLARE_TEXT(family, field, type) ZELTO_C_DECLARE_GET(family, field, const char*)
#define ZELTO_C_DECLARE_RECORD(family, field, nested) \
    ZELTO_C_DECLARE_GET(family, field, zelto_##nested*)
#define ZELTO_C_DECLARE_OPTIONAL(family, field, nested) \
    ZELTO_C_DECLARE_GET(family, field, zelto_##nested*)
#define ZELTO_C_DECLARE_TEXT_LIST(family, field, type) \
    ZELTO_C_DECLARE_SIZE(family, field) ZELTO_C_DECLARE_GET_AT(family, field, const char*)
#define ZELTO_C_DECLARE_VALUE_LIST(family, field, type) \
    ZELTO_C_DECLARE_SIZE(family, field) ZELTO_C_DECLARE_GET_AT(family, field, const type*)
#define ZELTO_C_DECLARE_RECORD_LIST(family, field, nested) \
    ZELTO_C_DECLARE_SIZE(family, field) ZELTO_C_DECLARE_GET_AT(family, field, zelto_##nested*)
#define ZELTO_C_DECLARE_MAP(family, field, type)                                            \
    ZELTO_C_DECLARE_SIZE(family, field)                                                     \
    ZELTO_C_API const char* ZELTO_C_NAME(family, field, find)(const zelto_##family* record, \
                                                              const char* key) ZELTO_C_NOEXCEPT;
#define ZELTO_C_DECLARE_SETTING(family, field, type) \
    ZELTO_C_DECLARE_GET(family, field, type)         \
    ZELTO_C_DECLARE_SET(family, field, type) ZELTO_C_DECLARE_AUTO(family, field)
#define ZELTO_C_DECLARE_SETTING_ENUM(family, field, type) \
    ZELTO_C_DECLARE_GET(family, field, uint32_t)          \
    ZELTO_C_DECLARE_SET(family, field, uint32_t) ZELTO_C_DECLARE_AUTO(family, field)
#define ZELTO_C_DECLARE_SETTING_TEXT(family, field, type) \
    ZELTO_C_DECLARE_GET(family, field, const char*)       \
    ZELTO_C_DECLARE_SET(family, field, const char*) ZELTO_C_DECLARE_AUTO(family, field)
#define ZELTO_C_DECLARE_SETTING_LIST(family, field, type) \
    ZELTO_C_DECLARE_EDITABLE_LIST(family, field, const type*, type)
#define ZELTO_C_DECLARE_SETTING_ENUM_LIST(family, field, type) \
    ZELTO_C_DECLARE_EDITABLE_LIST(family, field, const uint32_t*, uint32_t)
#define ZELTO_C_DECLARE_SETTING_TEXT_LIST(family, field, type) \
    ZELTO_C_DECLARE_EDITABLE_LIST(family, field, const char*, const char*)
#define ZELTO_C_DECLARE_PART(family, field, nested)     \
    ZELTO_C_DECLARE_GET(family, field, zelto_##nested*) \
    ZELTO_C_API void ZELTO_C_NAME(family, field, set)(  \
        zelto_##family * record, const zelto_##nested* part) ZELTO_C_NOEXCEPT;

#define ZELTO_C_DECLARE_FIELD(kind, family, field, member, type) \
    ZELTO_C_DECLARE_##kind(family, field, type)
#define ZELTO_C_DECLARE_FAMILY(family, Class) \
    ZELTO_C_DECLARE_COMMON(family, Class) ZELTO_C_FIELDS_##family(ZELTO_C_DECLARE_FIELD)

ZELTO_C_FAMILIES(ZELTO_C_DECLARE_HANDLE)
ZELTO_C_FAMILIES(ZELTO_C_DECLARE_FAMILY)

/* A configuration with the engine's defaults, every flag automatic. */
ZELTO_C_API zelto_test_config* zelto_test_config_new(void) ZELTO_C_NOEXCEPT;

#ifdef __cplusplus
}
#endif
