#include "common/wordings/han_spacing.h"

namespace sorvel {
namespace wordings {

namespace {

bool isHan(QChar c) {
    return c.script() == QChar::Script_Han;
}

// The placeholder's number at `i` (1…9), or 0 where none begins there.
int placeholderAt(const QString& text, int i) {
    if (text.at(i) != QLatin1Char('%') || i + 1 >= text.size())
        return 0;
    const QChar digit = text.at(i + 1);
    return digit >= QLatin1Char('1') && digit <= QLatin1Char('9') ? digit.digitValue() : 0;
}

}  // namespace

QString fillHanSpaced(const QString& text, const QStringList& args) {
    QString out;
    out.reserve(text.size() + 32);
    bool hanBeforeBlank = false;  // the filled argument just written ends with Han
    for (int i = 0; i < text.size(); ++i) {
        const int number = placeholderAt(text, i);
        if (number == 0 || number > args.size()) {
            const QChar c = text.at(i);
            const bool blankBetweenHan = c == QLatin1Char(' ') && hanBeforeBlank &&
                                         i + 1 < text.size() && isHan(text.at(i + 1));
            hanBeforeBlank = false;
            if (!blankBetweenHan)
                out.append(c);
            continue;
        }
        const QString& arg = args.at(number - 1);
        const int last = out.size() - 1;
        if (!arg.isEmpty() && isHan(arg.front()) && last >= 1 && out.at(last) == QLatin1Char(' ') &&
            isHan(out.at(last - 1)))
            out.chop(1);
        out.append(arg);
        hanBeforeBlank = !arg.isEmpty() && isHan(arg.back());
        ++i;
    }
    return out;
}

}  // namespace wordings
}  // namespace sorvel
