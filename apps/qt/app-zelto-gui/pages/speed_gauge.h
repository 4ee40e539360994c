// The speed dial's scale: where a bit rate sits on the gauge, from 0 (empty)
// to 1 (full). The scale is piecewise linear so that everyday rates use most
// of the dial: 5, 20, 100, 1000 and 10000 Mbit/s sit at 20, 50, 90, 95 and
// 100 %.
#pragma once

namespace pages {

// `bitsPerSecond` on the dial; rates above 10 Gbit/s stay at 1, rates at or
// below 0 (or not a number) at 0.
float gaugeFraction(double bitsPerSecond);

// The phase progress shown under the dial: the whole percent nearest to
// `percent`, at most 100 and at least 0.
double shownProgress(double percent);

}  // namespace pages
