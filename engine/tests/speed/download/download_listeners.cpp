/*
 * Checks the length announced by a file download's reply, then wakes the phase or fails its wait
 * for the first byte.
 */
#include "engine/tests/speed/download/download_listeners.h"

namespace test_manager::download {

void DownloadFileEventListener::reply_received(const common::Headers& reply) {
    if (reply.content_length && *reply.content_length != 0) {
        // Stored before the wake-up, so the phase finds the length when it resumes.
        expected_length_.store(*reply.content_length);
        first_byte.resume(utils::event_loop::ResumeReason::Ok);
        return;
    }
    post_event(event::compact_index(zelto::ZeltoEventTestSpeedDownloadFileLengthError));
    first_byte.resume(utils::event_loop::ResumeReason::Error);
}

}  // namespace test_manager::download
