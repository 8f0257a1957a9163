// A name shortened only to fit: whole where it fits, cut at its end between
// characters as a reader sees them, never to nothing, its role whole.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>

#include "platform/widget_toolkit/kivo_name_fit.h"

namespace {

// Runs fitted and keptTogether against real font metrics, so the results depend on measured text
// and not on fixed pixel numbers. The first test asks for a width and compares the string
// returned, role included. The second puts the kept name into a sentence, lets QTextLayout wrap it
// at many widths and checks where each line ends.
TEST(NameFitTest, ANameIsCutAtItsEndToItsWidthWithItsRoleWhole) {
    const QFontMetrics metrics{QFont()};
    const QString role = QStringLiteral("(Me, Host)");
    const QString name = QStringLiteral("Teacher 55555");
    const QString ellipsis(QChar(0x2026));
    // The role is measured along with the text because both share the width. A case's width is
    // therefore the exact advance of a candidate result, without a pixel to spare.
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text + role); };
    struct Case {
        const char* what;
        QString name;
        int width;
        QString shown;
    } cases[] = {
        {"room for the whole", name, width(name), name + role},
        {"the longest head that fits", name, width("Teacher 555" + ellipsis),
         QStringLiteral("Teacher 555") + ellipsis + role},
        {"no blank before the ellipsis", name, width("Teacher " + ellipsis),
         QStringLiteral("Teacher") + ellipsis + role},
        {"its first letter at least", name, 1, QStringLiteral("T") + ellipsis + role},
        {"a pair of surrogates stays whole", QString::fromUtf8("\xF0\x9F\x98\x80xyz"), 1,
         QString::fromUtf8("\xF0\x9F\x98\x80") + ellipsis + role},
        {"one letter has no shorter form", QStringLiteral("T"), 1, QStringLiteral("T") + role},
        {"no name", QString(), 1, role},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kivo_name_fit::fitted(metrics, c.name, role, c.width).toStdString(),
                  c.shown.toStdString())
            << c.what;
}

// A name in a sentence laid out at any width: the lines break before or
// after it, never inside it, and it reads as it was written.
TEST(NameFitTest, ANameInASentenceIsNeverBrokenInsideAtAnyWidth) {
    const QFont font;
    for (const QString& name : {QStringLiteral("\u5C71\u7530\u82B1\u5B50"),
                                QStringLiteral("Alexandra Montgomery"),
                                QStringLiteral("Mary-Jane O'Neil")}) {
        const QString kept = kivo_name_fit::keptTogether(name);
        QString read = kept;
        // Word joiners and no-break spaces are the only differences allowed: with the joiners
        // removed and the no-break spaces turned back into blanks, the name must equal the
        // original.
        read.remove(QChar(0x2060));
        read.replace(QChar(QChar::Nbsp), QLatin1Char(' '));
        EXPECT_EQ(read.toStdString(), name.toStdString());
        const QString sentence = QStringLiteral("Are you sure you want to remove %1?").arg(kept);
        const int from = sentence.indexOf(kept);
        // The size is taken from the kept form, which counts the joiners. The words before the
        // name take 32 characters, so from is 32: a line may end at 32 or at to, but not at 33.
        const int to = from + kept.size();
        const int wide = QFontMetrics(font).horizontalAdvance(sentence);
        for (int width = 20; width <= wide; width += 3) {
            QTextLayout layout(sentence, font);
            QTextOption option;
            // WordWrap lets a run without break points overflow a narrow line. A mode that may
            // wrap anywhere would cut the name at the small widths.
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width must be set before the line's end is read, since it decides how much
                // text the line takes.
                line.setLineWidth(width);
                const int end = line.textStart() + line.textLength();
                EXPECT_FALSE(end > from && end < to)
                    << name.toStdString() << " broken at " << width << " px: "
                    << sentence.mid(line.textStart(), line.textLength()).toStdString();
            }
            layout.endLayout();
        }
    }
}

}  // namespace
