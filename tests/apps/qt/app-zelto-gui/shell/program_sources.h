// Reading the program's own sources for what they ask of its resources: the
// translation keys they look up and the icon glyphs they show.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zelto_gui_test {

struct SourceFile {
    QString path;  // relative to the program's folder
    QString text;  // comments blanked out
};

// Every .cpp and .h file under the program's folder (apps/qt/app-zelto-gui).
std::vector<SourceFile> programSources();

// The program's folder in the source tree.
QString programSourceDir();

// A translation key that code looks up with a literal text.
struct KeyUse {
    QString context;  // "MainWindow" unless the call names another
    QString key;
    int placeholders = 0;  // arguments the code fills in right after the lookup
    QString where;         // file:line
};

// The literal keys that `text` passes to the main window's lookup: calls of
// translateKey and of the forwarders that hand a key on to it (the
// controller's and the web-service host's translate, the shell's
// translatedKey, speedStatus, abortTestLater, testAbortedNetworkUnavailable),
// and Qt's QCoreApplication::translate(context, key); and the literals of a
// table of keys, an array whose name ends in "Keys". A key filled in by
// withArguments(lookup, ...) counts the arguments given, one filled in by
// lookup.arg(...) one per call. A new forwarder joins the table in
// translationKeysIn.
std::vector<KeyUse> translationKeysIn(const QString& text, const QString& path = {});

// Private-use code points that `text` writes as "&#xe0NN;", "\uE0NN" or
// QChar(0xE0NN).
std::vector<char32_t> iconCodePointsIn(const QString& text);

// `text` with its comments turned into blanks, strings and lines kept.
QString withoutComments(const QString& text);

}  // namespace zelto_gui_test
