// The native side of the pages' bridge as the teaching-tool panels use it:
// the script that hands a message to a page, the form in which page texts
// reach the log, and whether a view still shows the page it loaded.
#pragma once

#include <QString>
#include <QUrl>

namespace sorvel {
namespace inroom {
namespace mgr {
namespace page_messages {

// Page texts are logged up to this many characters.
constexpr int kMaxLoggedChars = 2048;

// "hallaJS.receiveOperateData('<path>', '<payload>')": the payload written
// inside a single-quoted string so that the page receives it unchanged.
QString textMessage(const QString& path, const QString& payload);

// At most kMaxLoggedChars characters, control characters and line
// separators escaped, so a page cannot forge or flood log lines.
QString forLog(const QString& text);

// Whether `current` is still the page `loaded` (the same address; a
// fragment alone does not make another page).
bool showsPage(const QUrl& current, const QUrl& loaded);

}  // namespace page_messages
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
