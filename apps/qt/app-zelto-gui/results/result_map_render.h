// ResultMapRender: the card that stands for one result on the history map.
// It is never shown: the history page fills its four lines, paints it into
// a transparent picture of its size and places that on the map, the
// pointer's tip (30, 90) on the result's place.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class ResultMapRender;
}

class ResultMapRender : public QWidget {
    Q_OBJECT

public:
    explicit ResultMapRender(QWidget* parent = nullptr);
    ~ResultMapRender() override;

    // The four lines, top to bottom: the main line (may hold markup), the
    // connection type's name ("Ethernet", "Wifi" and "Mobile" also set the
    // glyph; any other name keeps the glyph shown), the date, the test.
    void setTexts(QString first, QString connectionType, QString date, QString test);

    const Ui::ResultMapRender& form() const { return *ui; }

private:
    std::unique_ptr<Ui::ResultMapRender> ui;
};
