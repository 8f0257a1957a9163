/*
 * Cuts each existing line into phrases that keep their closing punctuation mark, then packs the
 * phrases into lines for as long as the next one still fits.
 */
#include "common/widgets/phrase_breaks.h"

#include <QFontMetrics>
#include <QStringList>

namespace phrase_breaks {

namespace {

bool endsPhrase(QChar c) {
    static const QString kPunctuation = QStringLiteral("，。、？！：；");
    return kPunctuation.contains(c);
}

QStringList phrasesOf(const QString& line) {
    QStringList phrases;
    QString phrase;
    for (const QChar c : line) {
        phrase += c;
        if (endsPhrase(c)) {
            phrases << phrase;
            phrase.clear();
        }
    }
    if (!phrase.isEmpty())
        phrases << phrase;
    return phrases;
}

QString breakLine(const QString& line, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString current;
    for (const QString& phrase : phrasesOf(line)) {
        // With a width of 100, phrases of 60, 30 and 40 pixels give a line of 90 and one of 40.
        // The empty check stops a too wide first phrase from leaving a blank line before it.
        if (!current.isEmpty() && metrics.horizontalAdvance(current + phrase) > width) {
            lines << current;
            current.clear();
        }
        current += phrase;
    }
    // An empty line has no phrases, and this keeps it as a blank line.
    lines << current;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString breakAtPhrases(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = breakLine(line, metrics, width);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace phrase_breaks
