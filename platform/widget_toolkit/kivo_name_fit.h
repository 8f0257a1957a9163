// How every place that shows a member's name shortens it: only to fit the
// width it has, at its end, with what follows it (its role, "(Me, Host)")
// kept whole. The name keeps at least its first character before the
// ellipsis; only that shortest form may be wider than the width, and a
// caller with more room elsewhere (a second line) gives it there. Header
// only: the demo's windows use it as the room's do. Main thread (fonts).
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QTextBoundaryFinder>

namespace kivo_name_fit {

inline QString ellipsis() {
    return QString(QChar(0x2026));
}

// `name` + `role` in `width` pixels of `metrics`.
inline QString fitted(const QFontMetrics& metrics,
                      const QString& name,
                      const QString& role,
                      int width) {
    const QString whole = name + role;
    if (metrics.horizontalAdvance(whole) <= width || name.isEmpty())
        return whole;
    // Cut between characters as a reader sees them (a surrogate pair or a
    // combining mark stays with its letter), the longest head that fits.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    QString best;
    for (int end = graphemes.toNextBoundary(); end > 0 && end < name.size();
         end = graphemes.toNextBoundary()) {
        // No blank before the ellipsis ("Teacher …").
        const QString head = name.left(end).trimmed();
        if (head.isEmpty())
            continue;
        const QString shortened = head + ellipsis() + role;
        if (!best.isEmpty() && metrics.horizontalAdvance(shortened) > width)
            break;
        best = shortened;
    }
    // A name of one character has no shorter form.
    return best.isEmpty() ? whole : best;
}

// `name` as one word of a sentence: a line may break before or after it,
// never inside it (between its characters as in CJK text, or at a blank).
inline QString keptTogether(const QString& name) {
    const QChar joiner(0x2060);  // word joiner: no break here, drawn as nothing
    QString joined;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    int start = 0;
    for (int end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        if (start > 0)
            joined += joiner;
        QString grapheme = name.mid(start, end - start);
        if (grapheme == QLatin1String(" "))
            grapheme = QChar(QChar::Nbsp);
        joined += grapheme;
        start = end;
    }
    return joined;
}

}  // namespace kivo_name_fit
