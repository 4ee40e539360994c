// LabelOverlay: what a text label laid over animated pictures needs.
// Each frame of such a picture repaints the label where the frame changed,
// and a label lays its whole text out again for every such repaint, however
// small; a new text repaints the whole label and everything beneath it.
// With an overlay, the label skips a repaint that misses every pixel its
// text can cover, draws the text it laid out once from a stored picture
// until anything it depends on changes, and a new text given through
// `replaceText` repaints only where the old and the new text can draw. The
// label stays a plain QLabel.
#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace shell {

class LabelOverlay : public QObject {
    Q_OBJECT

public:
    // Watches `label`'s repaints; a child of the label, it goes with it.
    explicit LabelOverlay(QLabel* label);

    // Where `label`'s text can draw: the box the label lays it out in, or
    // on one line the ink's own box in it, widened by what the ink reaches
    // past them; for rich text, the ink of the text drawn once. Empty for no
    // text; none where it cannot tell (a picture, selectable text, a
    // mnemonic, a frame), and an overlaid label then paints all it is asked
    // to.
    static std::optional<QRect> textReach(const QLabel& label);

    // Sets the label's text and repaints where the old text and the new one
    // can draw, not the whole label (where it can tell the reach of both).
    void replaceText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the stored reach was measured for.
    struct Measured {
        QString text;
        QFont font;
        QSize size;
        QMargins contents;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::TextFormat format = Qt::AutoText;
        bool wordWrap = false;
        int margin = 0;
        int indent = 0;
        Qt::TextInteractionFlags interaction;
        bool pictured = false;
        const QWidget* buddy = nullptr;
        QFrame::Shape frame = QFrame::NoFrame;
        bool operator==(const Measured&) const = default;
    };
    Measured measuredNow() const;
    // The reach as the label is now, measured again when anything it
    // depends on has changed.
    const std::optional<QRect>& currentReach();

    // What the stored picture was drawn with, beyond what the reach was
    // measured for.
    struct Drawn {
        Measured measured;
        qint64 palette = 0;
        QString styleSheet;
        bool enabled = false;
        bool active = false;
        qreal ratio = 0;
        bool operator==(const Drawn&) const = default;
    };
    // What a paint now would show; after `currentReach`.
    Drawn drawnNow() const;
    // The label's own paint on a transparent picture, as it is now; the
    // label's background stays Qt's.
    void drawPicture();

    QLabel* label_;
    std::optional<Measured> measured_;
    std::optional<QRect> reach_;
    // The reaches last measured, the newest last.
    static constexpr size_t kRecentReaches = 16;
    std::vector<std::pair<Measured, std::optional<QRect>>> recentReaches_;
    std::optional<Drawn> drawn_;        // what `picture_` shows
    std::optional<Drawn> paintedLast_;  // what the label's last own paint showed
    QImage picture_;
    bool drawScheduled_ = false;
    // The look last painted was painted again; so was the one before it.
    bool lookRepainted_ = false;
    bool looksRepaint_ = false;
    bool drawing_ = false;  // the label paints into the picture
};

// Gives `label` an overlay (once).
void overlay(QLabel* label);

// Gives `label` its new text, through its overlay's `replaceText` where it
// has one.
void replaceText(QLabel* label, const QString& text);

}  // namespace shell
