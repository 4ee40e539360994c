/*
 * What a C host writes from the header alone, built as strict C11 with every
 * warning an error (test_program.cmake) and never run: the named values as
 * constant expressions (case labels, array sizes, designated initialisers,
 * arguments) and a series started from a non-const array of configurations,
 * without a cast.
 */
#include <stddef.h>
#include <stdint.h>

#include "engine/api/c/zelto.h"

/* Declared before they are defined, so the external functions below have prototypes even where a
   missing one is warned about. */
void header_use_on_event(uint32_t code);
void header_use_start(zelto_engine* engine);
int header_use_view(uint32_t* pixel_format, int ready);

/* A static initialiser in C needs constant expressions, and a const variable is not one. The names
   must therefore be macros or enumerators. */
static const uint32_t stop_codes[] = {ZELTO_EVENT_ENGINE_STOP, ZELTO_EVENT_TEST_NO_MORE_TESTS};
/* Indexed by pixel format. A format above ZELTO_PIXEL_FORMAT_ABGR would lie outside the array and
   its designator would not compile; an index without a designator would be 0. */
static const unsigned bytes_per_pixel[ZELTO_PIXEL_FORMAT_ABGR + 1] = {
    [ZELTO_PIXEL_FORMAT_RGB24] = 3, [ZELTO_PIXEL_FORMAT_RGBA] = 4, [ZELTO_PIXEL_FORMAT_BGR24] = 3,
    [ZELTO_PIXEL_FORMAT_BGRA] = 4,  [ZELTO_PIXEL_FORMAT_ARGB] = 4, [ZELTO_PIXEL_FORMAT_ABGR] = 4,
};
/* Zero at the start and set by the event handler; header_use_start reads them to decide whether to
   go on. */
static int started, stopped, results;

void header_use_on_event(uint32_t code) {
    switch (code) {
        case ZELTO_EVENT_ENGINE_START:
            started = 1;
            break;
        case ZELTO_EVENT_TEST_LAST_RESULT_READY:
            ++results;
            break;
        default:
            for (size_t i = 0; i < sizeof stop_codes / sizeof stop_codes[0]; ++i) {
                /* The comparison gives 0 or 1 and |= keeps an earlier 1, so a later code that
                   doesn't match can't clear the flag. */
                stopped |= code == stop_codes[i];
            }
            break;
    }
}

void header_use_start(zelto_engine* engine) {
    /* Goes on only after a start event, with no stop code seen and at most one result counted. */
    if (!started || stopped || results > 1) {
        return;
    }
    zelto_test_config* configs[2] = {zelto_test_config_new(), zelto_test_config_new()};
    zelto_test_config_type_set(configs[0], ZELTO_TEST_TYPE_SPEED);
    /* The setter works on the part inside the configuration. Parts reached through a getter are
       not freed here, only the configurations are. */
    zelto_test_config_speed_protocol_set(zelto_test_config_speed_get(configs[0]),
                                         ZELTO_PROTOCOL_HTTPS);
    zelto_test_config_speed_latency_protocol_set(
        zelto_test_config_speed_latency_get(zelto_test_config_speed_get(configs[0])),
        ZELTO_LATENCY_PROTOCOL_TCP_OC);
    zelto_test_config_type_set(configs[1], ZELTO_TEST_TYPE_STREAMING);
    zelto_test_config_stream_provider_set(zelto_test_config_stream_get(configs[1]),
                                          ZELTO_STREAM_PROVIDER_URL);
    zelto_test_config_custom_interrupt_events_append(configs[1], ZELTO_EVENT_NETWORK_CHANGE_TYPE);
    /* `configs` decays to a pointer to non-const pointers, which C does not convert implicitly to
       one with const pointees. The parameter's type has to allow for that. */
    zelto_engine_start_tests(engine, configs, 2, "", false);
    /* Still the host's to free once the call has returned. */
    zelto_test_config_free(configs[0]);
    zelto_test_config_free(configs[1]);

    zelto_test_result* result = zelto_engine_get_last_result(engine);
    /* The null check comes first and && stops there, so no getter is called without a result. */
    if (result != NULL && zelto_test_result_global_status_get(result) == ZELTO_TEST_STATUS_OK &&
        zelto_network_type_get(zelto_test_result_network_start_get(result)) ==
            ZELTO_NETWORK_TYPE_WIFI) {
        zelto_engine_refresh_servers_pools_list(engine, ZELTO_PROTOCOL_HTTP);
    }
    /* Belongs to `result`: it is not freed on its own and must not be used after the result is
       freed. */
    const zelto_location* user = result ? zelto_test_result_location_user_get(result) : NULL;
    if (user != NULL && zelto_location_type_get(user) != ZELTO_LOCATION_TYPE_USER) {
        zelto_engine_stop_tests(engine, "");
    }
    zelto_test_result_free(result);
}

int header_use_view(uint32_t* pixel_format, int ready) {
    *pixel_format = ZELTO_PIXEL_FORMAT_BGRA;
    /* With ready = ZELTO_WATCH_READABLE the mask tests pass; adding ZELTO_WATCH_ERROR makes the
       result 0. */
    return bytes_per_pixel[*pixel_format] == 4 &&
           (ready & (ZELTO_WATCH_READABLE | ZELTO_WATCH_WRITABLE)) != 0 &&
           (ready & ZELTO_WATCH_ERROR) == 0 && ZELTO_CARRIER_STATUS_NONE != 0;
}
