// zelto_gui_test::OpenedAddresses: while it lives, the addresses the program
// hands the desktop (QDesktopServices::openUrl) with one of the given schemes
// are caught here instead of being opened.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace zelto_gui_test {

class OpenedAddresses : public QObject {
    Q_OBJECT

public:
    explicit OpenedAddresses(const QStringList& schemes = {"http", "https", "file", "javascript"});
    ~OpenedAddresses() override;

    QStringList opened;  // each address as QUrl::toString gives it
    QList<QUrl> urls;    // the same addresses

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes_;
};

}  // namespace zelto_gui_test
