// CallRecord: what a page, bar or panel of the program was asked to do, in
// order, as "operation(argument|argument)" texts. The pages and shell
// objects keep one while their own forms are still to come, so that what the
// core hands them can be checked.
#pragma once

#include <QString>
#include <QStringList>

class CallRecord {
public:
    void add(const QString& operation, const QStringList& arguments = {}) {
        calls_.append(operation + "(" + arguments.join('|') + ")");
    }
    const QStringList& calls() const { return calls_; }
    // The calls of one operation.
    QStringList of(const QString& operation) const {
        QStringList found;
        for (const QString& call : calls_) {
            if (call.startsWith(operation + "(")) {
                found.append(call);
            }
        }
        return found;
    }
    void clear() { calls_.clear(); }

private:
    QStringList calls_;
};

inline QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
