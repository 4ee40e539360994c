// Qt's warnings (or its messages of another type) as a test reads them: kept
// from the capture's construction until its end, when the handler before it is
// put back.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zelto_gui_test {

class WarningCapture {
public:
    explicit WarningCapture(QtMsgType kept = QtWarningMsg) {
        lines().clear();
        keptType() = kept;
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
    static QtMsgType& keptType() {
        static QtMsgType type = QtWarningMsg;
        return type;
    }
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == keptType()) {
            lines().append(message);
        }
    }
    QtMessageHandler previous_;
};

}  // namespace zelto_gui_test
