// QHoverSensitiveButton: a push button that reports hover enter, hover leave
// and mouse release, with its name, to a QWidgetWithMouse, before its own
// button handling (so `clicked` still follows a click).
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

class QWidgetWithMouse;

class QHoverSensitiveButton : public QPushButton {
    Q_OBJECT

public:
    // The parent is the target until `setHoverTarget`; the name is empty.
    explicit QHoverSensitiveButton(QWidget* parent = nullptr);
    ~QHoverSensitiveButton() override;

    void setHoverTarget(QWidgetWithMouse* target, const QString& name);

protected:
    // Reports to the target only while it is a live QWidgetWithMouse: a
    // button whose parent is a plain widget reports nothing until it gets
    // its target.
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> target_;
    QString name_;
};
