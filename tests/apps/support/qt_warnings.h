// Qt's warnings as a test reads them: kept from the capture's construction
// until its end, when the handler before it is put back.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zelto_gui_test {

class WarningCapture {
public:
    WarningCapture() {
        lines().clear();
        previous_ = qInstallMessageHandler(&WarningCapture::handler);
    }
    ~WarningCapture() { qInstallMessageHandler(previous_); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) {
            lines().append(message);
        }
    }
    QtMessageHandler previous_;
};

}  // namespace zelto_gui_test
