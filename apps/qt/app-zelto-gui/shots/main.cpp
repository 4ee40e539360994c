// zelto_gui_shots [--out <folder>]: renders every shot to <folder>/<name>.png
// (default "shots") and lists them in <folder>/shots.tsv as name, width and
// height. It reads each file back and exits with 1 when one is missing or
// not at its widget's size.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

#include "shots/shot.h"

namespace {

// Renders one shot and returns false if any step fails. The widget lives only for this call, so it
// is gone before the next shot is made. The index row is written before the read-back, so a
// picture of the wrong size is still listed.
bool renderShot(const shots::Shot& shot, const QDir& folder, QTextStream& index) {
    std::unique_ptr<QWidget> widget = shot.make();
    if (!widget) {
        std::fprintf(stderr, "%s: no widget\n", qPrintable(shot.name));
        return false;
    }
    // Must be set before show(), which then lays the widget out and sends its show events without
    // putting a window on screen.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    // Lets events already posted, such as layout requests, take effect before the size is read and
    // the picture taken.
    QCoreApplication::processEvents();

    const QString path = folder.filePath(shot.name + QStringLiteral(".png"));
    const QSize size = widget->size();
    if (!widget->grab().save(path, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(shot.name), qPrintable(path));
        return false;
    }
    index << shot.name << '\t' << size.width() << '\t' << size.height() << '\n';

    const QImage written(path);
    // An unreadable file gives a null image of 0x0, which would equal the size of an empty widget,
    // hence the second test.
    if (written.size() != size || size.isEmpty()) {
        std::fprintf(stderr, "%s: picture %dx%d, widget %dx%d\n", qPrintable(shot.name),
                     written.width(), written.height(), size.width(), size.height());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    QString out = QStringLiteral("shots");
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype outAt = arguments.indexOf(QStringLiteral("--out"));
    // Index 0 is the program's own name and -1 means absent. A trailing "--out" with no value
    // keeps the default.
    if (outAt > 0 && outAt + 1 < arguments.size())
        out = arguments[outAt + 1];
    QDir folder(out);
    // "." makes the folder itself with any missing parents, and succeeds if it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out));
        return 1;
    }

    shots::ShotList list;
    shots::addOverlayShots(list);
    shots::addBarShots(list);
    shots::addWidgetShots(list);
    shots::addConsentShots(list);
    shots::addBrowseShots(list);
    shots::addStreamPageShots(list);
    shots::addSpeedPageShots(list);
    shots::addResultsPageShots(list);
    shots::addHistoryShots(list);
    shots::addSummaryShots(list);
    shots::addHardwareInfosShots(list);
    shots::addAccountShots(list);
    shots::addServersListShots(list);
    shots::addGlobeShots(list);
    shots::addResultsViewsShots(list);
    shots::addAnalysisShots(list);
    shots::addLocationShots(list);
    shots::addInfoPagesShots(list);

    QFile indexFile(folder.filePath(QStringLiteral("shots.tsv")));
    if (!indexFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write the index in %s\n", qPrintable(out));
        return 1;
    }
    // Declared after the file, so it is destroyed first and flushes its rows while the file is
    // still open.
    QTextStream index(&indexFile);

    // renderShot stands left of the && below, so the remaining shots are still rendered after a
    // failure.
    bool allWritten = true;
    for (const shots::Shot& shot : list)
        allWritten = renderShot(shot, folder, index) && allWritten;
    // Counts the shots asked for, failed ones included.
    std::printf("%zu shots in %s\n", list.size(), qPrintable(folder.absolutePath()));
    return allWritten ? 0 : 1;
}
