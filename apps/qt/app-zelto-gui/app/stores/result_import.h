// The import of past results: the history synchronisation's reply lists the
// results the local history lacks ("MissingResults", records with the keys of
// M_Result); each becomes an engine TestResult, built from the JSON of default
// engine records with the members it knows overwritten, and is stored in the
// history database.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/api/test_result/test_result.h"

namespace app {

class HistoryDatabase;

// One server record as an engine result; none for an empty record or one the
// engine does not read ("failed deserialization"). "DateTimeUtc" is read as UTC.
std::optional<zelto::TestResult> resultFromServerRecord(const nlohmann::json& record);

// Converts every element of the reply's "MissingResults" and stores the
// results that convert (existing result ids rewritten). False, with nothing
// stored, when the reply is not a JSON object with members; the caller then
// and after a true answer resets the display (overlay closed, full history tab).
bool importResults(const QString& replyText, HistoryDatabase& history);

}  // namespace app
