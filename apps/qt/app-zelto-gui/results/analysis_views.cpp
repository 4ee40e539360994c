/*
 * Gives each analysis view its object name and the zone's size, and notes the calls it gets in its
 * record instead of drawing anything.
 */
#include "results/analysis_views.h"

namespace {

void placeInZone(QWidget* view, const char* name) {
    view->setObjectName(name);
    view->resize(664, 388);
}

}  // namespace

AnalSpeed::AnalSpeed(QWidget* parent, app::MainWindow*) : QWidget(parent) {
    placeInZone(this, "AnalSpeed");
}

void AnalSpeed::fill() {
    record.add("fill");
}

AnalBrowse::AnalBrowse(QWidget* parent, app::MainWindow*) : QWidget(parent) {
    placeInZone(this, "AnalBrowse");
}

// Only the flag is recorded; the browse result itself is not read.
void AnalBrowse::setBrowse(const zelto::TestBrowse&, bool disabled) {
    record.add("setBrowse", {boolText(disabled)});
}

AnalStream::AnalStream(QWidget* parent, app::MainWindow*) : QWidget(parent) {
    placeInZone(this, "AnalStream");
}

void AnalStream::setStream(const zelto::TestStream&, bool disabled) {
    record.add("setStream", {boolText(disabled)});
}
