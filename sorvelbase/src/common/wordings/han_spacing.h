#pragma once

#include <QString>
#include <QStringList>

namespace sorvel {
namespace wordings {

// Fills %1…%9 of a table text with `args`, as QString::arg would, except
// that a blank of the text beside a placeholder is dropped where it would
// stand between two Han characters: Chinese sets a blank between Han and a
// Latin word or a number ("Ann 正在共享 Lesson3.pdf"), never between Han
// and Han ("张三正在共享屏幕"). Blanks inside the arguments (a name) are
// kept as they are; an argument is never read for placeholders.
QString fillHanSpaced(const QString& text, const QStringList& args);

}  // namespace wordings
}  // namespace sorvel
