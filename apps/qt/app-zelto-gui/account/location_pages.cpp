/*
 * Both widgets log the calls they receive in their public record, and CoosTooltip also keeps the
 * latest source for its getter. The window and controller arguments are ignored.
 */
#include "account/location_pages.h"

PageCoosChoice::PageCoosChoice(QWidget* parent, app::MainWindow*, app::ApplicationController*)
    : QWidget(parent) {
    setObjectName("PageCoosChoice");
}

PageCoosChoice::~PageCoosChoice() = default;

void PageCoosChoice::setAddress(const QString& address) {
    record.add("setAddress", {address});
}

CoosTooltip::CoosTooltip(QWidget* zone, app::MainWindow*) : QWidget(zone) {
    setObjectName("CoosTooltip");
}

CoosTooltip::~CoosTooltip() = default;

void CoosTooltip::setSource(const QString& source) {
    record.add("setSource", {source});
    source_ = source;
}
