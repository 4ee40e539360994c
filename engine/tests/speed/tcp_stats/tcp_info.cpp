/*
 * Turns a reply body with TCP statistics into a TcpStats, or into an error text. readTcpStats
 * checks the outer document and calls readTcpInfo for each entry; whatever either throws ends in
 * its one catch.
 */
#include "engine/tests/speed/tcp_stats/tcp_info.h"

#include <exception>

#include "engine/runtime/json/json_errors.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/json/value_readers.h"

namespace test_manager::common {

TcpInfo readTcpInfo(const nlohmann::json& object) {
    TcpInfo info;
    utils::json::read_number_field(object, "segs_in", info.segs_in);
    utils::json::read_number_field(object, "segs_out", info.segs_out);
    utils::json::read_number_field(object, "total_retrans", info.total_retrans);
    utils::json::read_number_field(object, "rtt", info.rtt);
    utils::json::read_number_field(object, "rttvar", info.rttvar);
    utils::json::read_number_field(object, "remote_port", info.remote_port);
    return info;
}

std::expected<TcpStats, std::string> readTcpStats(std::string_view body) {
    try {
        const nlohmann::json document = utils::json::parse_document(body);
        TcpStats stats;
        // at() throws on a missing key, so a reply without a status is an error.
        stats.status = document.at("status").get<std::string>();
        const auto values = document.find("values");
        // Absent or null values are no error: the list stays empty and the caller tells the cases
        // apart by the status.
        if (values != document.end() && !values->is_null()) {
            if (!values->is_array()) {
                utils::json::throw_type_mismatch("array", *values);
            }
            for (const auto& entry : *values) {
                // One unreadable entry fails the whole reply; the entries read before it are
                // dropped.
                stats.values.push_back(readTcpInfo(entry));
            }
        }
        return stats;
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

}  // namespace test_manager::common
