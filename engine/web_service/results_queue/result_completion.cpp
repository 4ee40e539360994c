/*
 * Copies the optional parts of an upload reply into the test result, each part independently of
 * the others. An absent part leaves the result's earlier value in place, so a sparse reply erases
 * nothing. ResultQueue::sendResult calls it only for a saved reply, before it emits the
 * results-ready event, so listeners find the completed result.
 */
#include "engine/web_service/results_queue/result_completion.h"

#include "engine/web_service/requests/save_result_reply_rows.h"

namespace core {

namespace save_result = web_service::save_result;

void complete_result(zelto::pimpl::TestResult& result, const save_result::Response& reply) {
    if (reply.resultId) {
        result.resultId = *reply.resultId;
    }
    if (reply.resultKey) {
        result.resultKey = *reply.resultKey;
    }
    if (reply.score) {
        result.score = *reply.score;
    }
    if (reply.statsCountry) {
        result.countryStats = save_result::stats_from_entries(*reply.statsCountry);
    }
    if (reply.statsAal1) {
        result.localStats = save_result::stats_from_entries(*reply.statsAal1);
    }
    if (reply.recordCountry) {
        result.countryRecord = save_result::record_from_entry(*reply.recordCountry);
    }
    if (reply.recordAal1) {
        result.localRecord = save_result::record_from_entry(*reply.recordAal1);
    }
    if (reply.nominatim) {
        const web_service::GeocodedAddress& address = *reply.nominatim;
        // Built apart and assigned whole, so parts of an earlier address never mix with this one.
        zelto::pimpl::LocationGeocoding geocoding;
        geocoding.country = address.countryIso3166.value_or("");
        geocoding.aal1 = address.aal1.value_or("");
        geocoding.aal2 = address.aal2.value_or("");
        geocoding.locality = address.locality.value_or("");
        geocoding.fullAddress = address.full.value_or("");
        result.locationGeocoding = std::move(geocoding);
    }
    if (reply.hasShare()) {
        // These dereferences have no checks of their own and rely on hasShare() covering all four
        // optionals.
        zelto::pimpl::TestResultShare share;
        share.resultUrl = *reply.resultUrl;
        share.pictureUrl = *reply.sharePictureUrl;
        share.facebookUrl = *reply.fbPictureUrl;
        share.twitterUrl = *reply.tweetUrl;
        result.share = std::move(share);
    }
    if (reply.metaData) {
        result.metadata = *reply.metaData;
    }
}

}  // namespace core
