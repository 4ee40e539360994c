/*
 * Reads the program's C++ sources as plain text and picks out translation keys and icon code
 * points with regular expressions, helped by a small bracket walker in place of a parser. The file
 * reader blanks comments first, so that keys mentioned in them are not found. Blanking keeps the
 * length and the line breaks, so an offset in the cleaned text still gives the line number in the
 * file. The key search finds a call by its name, uses the walker to find its end and split its
 * arguments, then looks around the call for values filled into the text.
 */
#include "program_sources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace zelto_gui_test {
namespace {

// The end (one past) of a string or character literal starting at `at`.
qsizetype endOfLiteral(const QString& text, qsizetype at) {
    const QChar quote = text[at];
    qsizetype i = at + 1;
    while (i < text.size() && text[i] != quote) {
        // A backslash takes the next character with it, so the escaped quote in "a\"b" does not
        // end the literal: from index 0 the result is 6. For an unclosed literal the result is
        // limited to the text's size.
        i += text[i] == QLatin1Char('\\') ? 2 : 1;
    }
    return std::min(i + 1, text.size());
}

bool startsCharLiteral(const QString& text, qsizetype at) {
    // Not a digit separator (1'000) or a letter's apostrophe in a comment.
    return text[at] == QLatin1Char('\'') && (at == 0 || !text[at - 1].isLetterOrNumber());
}

// Walks from the bracket at `open` to the one closing it, passing over
// literals, and hands each comma directly inside the pair to `onComma`. The
// index of the closing bracket, or -1.
template <typename OnComma>
qsizetype walkBrackets(const QString& text, qsizetype open, OnComma onComma) {
    // One depth counts all three kinds of bracket. In (a, g(b, c)) the first comma is at depth 1
    // and is reported, the second is at depth 2 and is not.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || startsCharLiteral(text, i)) {
            // One less, because the loop's own step moves on to the character after the literal.
            i = endOfLiteral(text, i) - 1;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) {
            if (--depth == 0) {
                return i;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            onComma(i);
        }
    }
    return -1;
}

// The index of the parenthesis closing the one at `open`, or -1.
qsizetype closingParen(const QString& text, qsizetype open) {
    return walkBrackets(text, open, [](qsizetype) {});
}

// The top-level arguments between the parenthesis at `open` and the one
// closing it (which must be there).
QStringList argumentsAt(const QString& text, qsizetype open) {
    QStringList arguments;
    qsizetype start = open + 1;
    const qsizetype close = walkBrackets(text, open, [&](qsizetype comma) {
        arguments.append(text.mid(start, comma - start).trimmed());
        start = comma + 1;
    });
    const QString last = text.mid(start, close - start).trimmed();
    // Empty parentheses give no arguments at all, while (a,) gives two, the last one empty.
    // Callers rely on the size to tell whether a key argument exists.
    if (!last.isEmpty() || !arguments.isEmpty()) {
        arguments.append(last);
    }
    return arguments;
}

QStringList literalsIn(const QString& text) {
    // Collects each literal in the text, so an argument like ok ? "A" : "B" yields both keys.
    // Escapes stay as written in the source.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QStringList found;
    for (const QRegularExpressionMatch& match : literal.globalMatch(text)) {
        found.append(match.captured(1));
    }
    return found;
}

// An argument that is one literal, bare or wrapped ("x", QStringLiteral("x")).
bool isSingleLiteral(const QString& argument) {
    static const QRegularExpression single(
        QStringLiteral(R"re(^(?:\w+\s*\(\s*)?"(?:[^"\\]|\\.)*"\s*\)?$)re"));
    return single.match(argument).hasMatch();
}

int lineOf(const QString& text, qsizetype at) {
    return static_cast<int>(QStringView(text).left(at).count(QLatin1Char('\n'))) + 1;
}

// How many arguments the code fills into the text looked up by the call
// spanning [callStart, callEnd].
int filledArguments(const QString& text, qsizetype callStart, qsizetype callEnd) {
    static const QRegularExpression withArguments(
        QStringLiteral(R"(withArguments\s*\(\s*[\w.:>\-]*$)"));
    const QString before = text.left(callStart);
    const QRegularExpressionMatch wrapped = withArguments.match(before);
    if (wrapped.hasMatch()) {
        // The pattern allows no parenthesis between withArguments( and the call, so the last one
        // before the call is the wrapper's own.
        const qsizetype open = before.lastIndexOf(QLatin1Char('('));
        const qsizetype close = closingParen(text, open);
        if (close > 0) {
            // The looked-up text is itself the first argument: withArguments(translateKey("x"), a,
            // b) has three and fills two.
            return static_cast<int>(argumentsAt(text, open).size()) - 1;
        }
    }
    int count = 0;
    static const QRegularExpression arg(QStringLiteral(R"(^\s*\.\s*arg\s*\()"));
    qsizetype at = callEnd + 1;
    for (QRegularExpressionMatch next = arg.match(text.mid(at)); next.hasMatch();
         next = arg.match(text.mid(at))) {
        // The match counts from the start of the cut-off text, so `at` is added to get back to an
        // index in the whole text.
        const qsizetype open = at + next.capturedEnd() - 1;
        const qsizetype close = closingParen(text, open);
        if (close < 0) {
            break;
        }
        // One placeholder per call: arg(n, width) gives a field width, not a
        // second text.
        ++count;
        at = close + 1;
    }
    return count;
}

}  // namespace

QString programSourceDir() {
    return QStringLiteral(ZELTO_GUI_SOURCE_DIR);
}

std::vector<SourceFile> programSources() {
    std::vector<SourceFile> files;
    const QDir root(programSourceDir());
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that can't be opened is left out without a report.
        if (file.open(QIODevice::ReadOnly)) {
            files.push_back(
                {root.relativeFilePath(path), withoutComments(QString::fromUtf8(file.readAll()))});
        }
    }
    return files;
}

QString withoutComments(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == QLatin1Char('"') || startsCharLiteral(out, i)) {
            // Literals are passed over before comment marks are looked for, so a // inside a
            // string stays as it is.
            i = endOfLiteral(out, i) - 1;
        } else if (out.mid(i, 2) == QLatin1String("//")) {
            while (i < out.size() && out[i] != QLatin1Char('\n')) {
                out[i++] = QLatin1Char(' ');
            }
        } else if (out.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = out.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? out.size() : end + 2;
            for (; i < stop; ++i) {
                if (out[i] != QLatin1Char('\n')) {
                    out[i] = QLatin1Char(' ');
                }
            }
            // The inner loop stops one past the comment and the outer loop steps once more.
            // Without this the next character would be skipped, and a quote standing right there
            // would not be seen as opening a literal.
            --i;
        }
    }
    return out;
}

std::vector<KeyUse> translationKeysIn(const QString& text, const QString& path) {
    // The lookups and the forwarders, with the argument that holds the key.
    static const std::map<QString, int> keyArgument = {
        {QStringLiteral("translateKey"), 0},   {QStringLiteral("translate"), 0},
        {QStringLiteral("translatedKey"), 1},  {QStringLiteral("speedStatus"), 0},
        {QStringLiteral("abortTestLater"), 0}, {QStringLiteral("testAbortedNetworkUnavailable"), 0},
    };
    // Group 1 is an optional qualifier and group 2 the name. The match ends at the opening
    // parenthesis, so calls nested in the arguments are found as well.
    static const QRegularExpression call(QStringLiteral(R"(((?:\b\w+\s*::\s*)?)\b(\w+)\s*\()"));
    std::vector<KeyUse> uses;
    for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
        const QString name = match.captured(2);
        const auto known = keyArgument.find(name);
        if (known == keyArgument.end()) {
            continue;
        }
        const qsizetype open = match.capturedEnd() - 1;
        const qsizetype close = closingParen(text, open);
        if (close < 0) {
            continue;
        }
        const QStringList arguments = argumentsAt(text, open);
        QString context = QStringLiteral("MainWindow");
        qsizetype keyAt = known->second;
        // Qt's own QCoreApplication::translate(context, key).
        if (name == QLatin1String("translate") && !match.captured(1).isEmpty()) {
            // A context that is not one plain literal can't be known from the text, so the call is
            // left out instead of being filed under the default context.
            if (arguments.size() < 2 || !isSingleLiteral(arguments[0])) {
                continue;
            }
            context = literalsIn(arguments[0]).first();
            keyAt = 1;
        }
        if (keyAt >= arguments.size()) {
            continue;
        }
        const int filled = filledArguments(text, match.capturedStart(), close);
        const QString where = path + QLatin1Char(':') + QString::number(lineOf(text, open));
        for (const QString& key : literalsIn(arguments[keyAt])) {
            uses.push_back({context, key, filled, where});
        }
    }
    // Tables of keys looked up in a loop: kTitleKeys[] = {"About", ...}.
    static const QRegularExpression table(QStringLiteral(R"(\b\w*Keys\b[^=;{}()]*=\s*\{)"));
    for (const QRegularExpressionMatch& match : table.globalMatch(text)) {
        // The opening bracket here is a brace; the walker takes it like a parenthesis.
        const qsizetype open = match.capturedEnd() - 1;
        const qsizetype close = closingParen(text, open);
        if (close < 0) {
            continue;
        }
        const QString where = path + QLatin1Char(':') + QString::number(lineOf(text, open));
        for (const QString& key : literalsIn(text.mid(open, close - open))) {
            uses.push_back({QStringLiteral("MainWindow"), key, 0, where});
        }
    }
    return uses;
}

std::vector<char32_t> iconCodePointsIn(const QString& text) {
    static const QRegularExpression icon(
        QStringLiteral(R"((?:&#x|\\u|QChar\s*\(\s*0x)([eE]0[0-9a-fA-F]{2})\b)"));
    std::vector<char32_t> found;
    for (const QRegularExpressionMatch& match : icon.globalMatch(text)) {
        found.push_back(static_cast<char32_t>(match.captured(1).toUInt(nullptr, 16)));
    }
    return found;
}

}  // namespace zelto_gui_test
