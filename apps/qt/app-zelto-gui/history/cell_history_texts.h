// The values a history entry shows, as pure functions of a stored result:
// rating colours, figures, coordinates and the text behind its map marker.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "engine/api/info/location.h"
#include "engine/api/test_result/test_result.h"

namespace history {

// The colour of a browsing or streaming average (percent): red below 50,
// green above 75, orange from 50 to 75 inclusive and for a value that is not
// a number.
QColor ratingColor(double percent);

// The place of a result: the user's own location unless it is missing or at
// latitude 0 (a latitude that is not a number counts as set), else the
// location at the start, which may be missing too.
std::optional<zelto::Location> resultLocation(const zelto::TestResult& result);

// "lat/lon", each with up to five decimals, right-aligned in its width.
QString coordinatesText(double latitude, double longitude);

// A bit rate in Mbit/s in five characters, a blank and `unit`.
QString megabitsText(double bitsPerSecond, const QString& unit);

// The main value of the result's map marker: the score and " zeltoPoints"
// (a bare "0 " without a score) for a full test; the download average and
// `unit` for a speed test (0 without that part); the average rate and "%"
// for a browsing or streaming test (empty without its part); empty for any
// other type.
QString markerValue(const zelto::TestResult& result, const QString& unit);

// The postal address of the place the test ran at: the geocoding's whole
// address, else its locality, regions and country joined by ", "; empty
// without any.
QString addressText(const zelto::TestResult& result);

// `result` with `address` as its geocoded whole address when it has none of
// its own (the web service geocodes only some results); `result` itself
// otherwise, and for an empty `address`.
zelto::TestResult withAddress(const zelto::TestResult& result, const QString& address);

}  // namespace history
