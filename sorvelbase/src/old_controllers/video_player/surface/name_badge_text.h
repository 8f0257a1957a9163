// The text of a tile's name badge in the room its tile gives it: one line,
// "Teacher(Me, Host)", where the whole caption fits beside the microphone;
// else, where the tile is tall enough, the name over its role on a second
// line, the name shortened at its end only where it is wider than its line,
// the role whole, in a smaller font where even its own line is narrower
// than it. A tile too low for two lines keeps the role beside the shortened
// name where both fit, else (only in tiles smaller than a room window ever
// makes them) the name alone. Main thread (fonts).
#pragma once

#include <QFont>
#include <QString>

namespace name_badge_text {

// The least pixel size the role is drawn in on its own line.
constexpr int kSmallestRolePixels = 9;

struct BadgeText {
    QString nameLine;
    QString roleLine;    // empty: one line
    int rolePixels = 0;  // the role line's pixel size
};

// `lineRoom`: the width beside the microphone; `roleRoom`: the width of the
// line under it, where `secondLine` allows one.
BadgeText fit(const QFont& font,
              const QString& name,
              const QString& role,
              int lineRoom,
              int roleRoom,
              bool secondLine);

}  // namespace name_badge_text
