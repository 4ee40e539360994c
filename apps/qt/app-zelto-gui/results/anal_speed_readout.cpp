/*
 * Turns the charts' hover strings back into numbers and works out where the two curve labels go.
 * The functions share no state, and short input gives an empty result or zeros.
 */
#include "results/anal_speed_readout.h"

#include <QStringList>

namespace results {

std::optional<CurveReadout> readCurves(const QString& hoverText) {
    const QStringList curves = hoverText.split(QLatin1Char(':'));
    // An empty text splits into one empty part, so it ends here too.
    if (curves.size() < 2) {
        return std::nullopt;
    }
    const QStringList download = curves[0].split(QLatin1Char('@'));
    const QStringList upload = curves[1].split(QLatin1Char('@'));
    CurveReadout readout;
    readout.downloadValue = download.value(0);
    // value(1) is empty when a half has no '@', and toFloat makes that 0.
    readout.downloadY = download.value(1).toFloat();
    readout.uploadValue = upload.value(0);
    readout.uploadY = upload.value(1).toFloat();
    return readout;
}

BarReadout readBar(const QString& hoverText) {
    const QStringList fields = hoverText.split(QLatin1Char('@'));
    if (fields.size() < 3) {
        return {};
    }
    return {fields[0].toDouble(), fields[1].toInt(), fields[2].toInt()};
}

LabelTops curveLabelTops(int chartY, float downloadY, float uploadY, int height) {
    const float below = 2;
    // With chartY 40, pointY 100 and height 20 the top is 40 + 100 - 22 = 118.
    const float above = static_cast<float>(-height - 2);
    const bool downloadLower = downloadY > uploadY;
    const auto top = [chartY](float pointY, float offset) {
        return static_cast<int>(static_cast<float>(chartY) + pointY + offset);
    };
    return {top(downloadY, downloadLower ? below : above),
            top(uploadY, downloadLower ? above : below)};
}

}  // namespace results
