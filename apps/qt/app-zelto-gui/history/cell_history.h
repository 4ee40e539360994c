// CellHistory: one stored result in the history list. Closed it shows its
// summary row (connection, provider, date, main figure, latency or score,
// check box); opened, its list item grows to the whole form and the details
// show. The page decides the heights and which entry is the current one; the
// entry keeps its own opened, current and checked states and its row style.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/api/info/location.h"
#include "engine/api/test_result/test_result.h"

class PageHistory;
class QLabel;
class QListWidgetItem;

namespace app {
class MainWindow;
}

namespace Ui {
class CellHistory;
}

class CellHistory : public QWidget {
    Q_OBJECT

public:
    // Heights of the list item: the summary row alone, and the whole form.
    static constexpr int closedHeight = 40;
    static constexpr int openedHeight = 238;

    // `window` may be null (the texts then come from the installed
    // translators).
    CellHistory(PageHistory* page, app::MainWindow* window, const zelto::TestResult& result,
                bool stripe, QListWidgetItem* item);
    ~CellHistory() override;

    const Ui::CellHistory& form() const { return *form_; }
    QListWidgetItem* item() const { return item_; }

    // Opened by the page: the current open entry.
    void setOpened();
    // Still open, but another entry became the current one.
    void setVisited();
    void setStripe(bool stripe);
    // The closed row style for the stripe; nothing while opened.
    void applyStripe();
    void setChecked(bool on);
    bool isChecked() const { return checked_; }
    bool isOpened() const { return opened_; }
    bool isCurrent() const { return current_; }

    std::uint64_t resultId() const;
    std::optional<zelto::Location> location() const;
    // "value#network#date time#id", the text behind the entry's map marker.
    QString markerText() const;

    // A click on the entry's marker: opens it and brings it into view.
    void openFromMap();

public slots:
    // A click on the summary row (`comeFromMap` false) closes the current
    // entry and opens any other.
    void openIt(bool comeFromMap);
    void checkIt(int val);

private:
    QString translate(const QString& key) const;
    void applyFonts();
    void applyStyles();
    void retranslate();
    void fill();
    void fillSummary();
    void fillBrowse();
    void fillStream();
    void fillFull();
    void fillSpeed();
    void fillSpeedBlocks();
    void fillDetails();
    void greyMissingBlocks();
    // Row `row` (from 1) of a detail table: the label named `stem` + row
    // under `table`, or null when the table has no such row.
    QLabel* tableLabel(QWidget* table, const char* stem, int row) const;
    // Hides the rows `stem` + n of `table` from n = `first` on.
    void hideRowsFrom(QWidget* table, const char* stem, int first) const;
    QString dateText(const QString& separator) const;

    std::unique_ptr<Ui::CellHistory> form_;
    app::MainWindow* window_;
    PageHistory* page_;
    bool stripe_;
    zelto::TestResult result_;
    QListWidgetItem* item_;
    bool opened_ = false;
    bool checked_ = false;
    bool current_ = false;
};
