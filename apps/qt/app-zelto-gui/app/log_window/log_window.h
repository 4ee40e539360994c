// app::LogWindow: a small floating tool window with one read-only text view
// ("LOG") for the program's diagnostic text. Nothing opens it yet: the main
// window's toggleLog and log have no effect.
#pragma once

#include <QDockWidget>
#include <memory>

class QPlainTextEdit;

namespace app {

class LogWindow : public QDockWidget {
    Q_OBJECT

public:
    explicit LogWindow(QWidget* parent = nullptr);
    ~LogWindow() override;

    QPlainTextEdit* text() const { return form_->log; }

private:
    struct Form {
        QWidget* contents = nullptr;
        QPlainTextEdit* log = nullptr;
    };
    std::unique_ptr<Form> form_;
};

}  // namespace app
