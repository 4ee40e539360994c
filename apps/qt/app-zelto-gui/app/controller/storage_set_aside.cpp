/*
 * Finds the newest file kept beside the engine's database and tells the user about it. The folder
 * is listed by prefix, each suffix is parsed into a pair of time and number, and the greatest pair
 * wins. The announcement is logged at once; its panel is tried immediately and, while the overlay
 * is not free, again on a timer until it has been shown.
 */
#include "app/controller/storage_set_aside.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <optional>
#include <utility>

#include "app/controller/application_controller.h"
#include "app/data_folders/app_paths.h"
#include "app/window/window_objects.h"
#include "shell/front_of_all.h"

namespace app {
namespace {

constexpr int kPanelCheckMs = 250;

// The order of the engine's names: by time, then by the number a taken name
// got ("-10" after "-9"). Empty for a name that is not one of them.
std::optional<std::pair<QString, int>> setAsideOrder(const QString& suffix) {
    // Anchored at both ends, so a listed name with anything after the time and number, such as
    // "-journal", is refused.
    static const QRegularExpression name("^(\\d{8}T\\d{6}Z)(?:-(\\d+))?$");
    const QRegularExpressionMatch match = name.match(suffix);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // A name without a number counts as 1 and so sorts before "-2". The time has a fixed width,
    // which makes its text order the order in time.
    return std::pair(match.captured(1),
                     match.captured(2).isEmpty() ? 1 : match.captured(2).toInt());
}

}  // namespace

QString setAsideStoragePath(const QString& enginePath) {
    const QFileInfo database(enginePath);
    const QString prefix = database.fileName() + ".foreign-";
    QString newest;
    std::optional<std::pair<QString, int>> newestOrder;
    for (const QString& name : database.dir().entryList({prefix + "*"}, QDir::Files)) {
        const auto order = setAsideOrder(name.mid(prefix.size()));
        if (order && (!newestOrder || *order > *newestOrder)) {
            newestOrder = order;
            newest = database.dir().filePath(name);
        }
    }
    return newest;
}

void announceStorageSetAside(ApplicationController& controller) {
    const QString enginePath = AppPaths::instance().enginePath();
    QString kept = setAsideStoragePath(enginePath);
    if (kept.isEmpty()) {
        // Its folder unreadable to the program: the engine's pattern, to look for.
        kept = enginePath + ".foreign-*";
    }
    qWarning().noquote() << "The engine could not read its database and set it aside as" << kept
                         << "with the results it held, which were not sent";
    const QString message = "Zelto could not read its saved data and set it aside as " +
                            kept.toHtmlEscaped() + ". The results it held were not sent.";
    // False means "not yet, try again". The message is captured by value because the timer's copy
    // of this lambda outlives the function.
    const auto show = [&controller, message] {
        FrontOfAll* overlay = windowObjects().overlay;
        if (overlay == nullptr || !controller.startupFinished() ||
            overlay->mode() != OverlayMode::Closed) {
            return false;
        }
        overlay->showPanel(OverlayMode::MessageBox, message);
        return true;
    };
    if (show()) {
        return;
    }
    auto* wait = new QTimer(&controller);
    QObject::connect(wait, &QTimer::timeout, &controller, [wait, show] {
        if (show()) {
            // Stopped first so that no further tick can show the message twice, and deleted later
            // because this code runs inside the timer's own signal.
            wait->stop();
            wait->deleteLater();
        }
    });
    wait->start(kPanelCheckMs);
}

}  // namespace app
