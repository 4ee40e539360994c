// Where the GUI thread's painting goes: the CPU time each widget spends in
// its paint events, how often it paints and how much of it, gathered while on.
#pragma once

#include <QApplication>
#include <QHash>
#include <QString>
#include <cstdio>

class PaintProfile {
public:
    struct Widget {
        qint64 events = 0;
        qint64 nanoseconds = 0;
        qint64 pixels = 0;  // area of the painted regions
        qint64 rects = 0;   // rectangles of those regions
    };

    bool on = false;
    void add(const QString& key, qint64 ns, qint64 pixels, qint64 rects) {
        Widget& w = widgets_[key];
        ++w.events;
        w.nanoseconds += ns;
        w.pixels += pixels;
        w.rects += rects;
    }
    // The widgets by time spent, dearest first.
    void print(std::FILE* out, int rows) const;

private:
    QHash<QString, Widget> widgets_;
};

// Times every paint event it delivers while the profile is on.
class ProfilingApplication : public QApplication {
public:
    ProfilingApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    PaintProfile profile;
    bool notify(QObject* receiver, QEvent* event) override;
};
