// A name shortened only to fit: whole where it fits, cut at its end between
// characters as a reader sees them, never to nothing, its role whole.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "platform/widget_toolkit/kivo_name_fit.h"

namespace {

TEST(NameFitTest, ANameIsCutAtItsEndToItsWidthWithItsRoleWhole) {
    const QFontMetrics metrics{QFont()};
    const QString role = QStringLiteral("(Me, Host)");
    const QString name = QStringLiteral("Teacher 55555");
    const QString ellipsis(QChar(0x2026));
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

}  // namespace
