// SVG: a view showing one of the program's SVG pictures, with texts of the
// source replaced before rendering (colours of fills and strokes). This is the
// part the core calls; the rendering comes with the shell.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "shell/call_record.h"

class SVG : public QWidget {
public:
    explicit SVG(QWidget* parent = nullptr);
    ~SVG() override;

    void load(const QString& name, const QStringList& find, const QStringList& replace,
              bool keepProportions = true);

    CallRecord record;
};
