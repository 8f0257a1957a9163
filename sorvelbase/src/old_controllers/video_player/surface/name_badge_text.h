// The text of a tile's name badge in the room its tile gives it: one line,
// "Teacher(Me, Host)", where the whole caption fits beside the microphone;
// else the name over its role, where the tile is tall enough; else one
// compact line, the role beside the name in the size that leaves the name
// its longest. Of the two lines and the compact one, the one that keeps
// more of the name. A badge whose dark plate would cover more than a third
// of the tile's picture has no plate: its text alone, as low as it is,
// outlined, so the picture shows everywhere but under the glyphs. The name
// is shortened at its end only where its line is narrower than it, the role
// kept whole; only in tiles smaller than a room window ever makes them does
// the name stand alone. Main thread (fonts).
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace name_badge_text {

// The least pixel size the role is drawn in, on its line or beside the name.
constexpr int kSmallestRolePixels = 9;

struct Room {
    int line = 0;        // the width beside the microphone
    int roleLine = 0;    // the width of the line under it
    int chrome = 0;      // the badge's width besides its captions
    int lineHeight = 0;  // the badge's height with one line
    int lowHeight = 0;   // its height as low as its text and microphone
    bool secondLine = false;  // the tile is tall enough for a line more
    QSize tile;
};

struct BadgeText {
    QString nameLine;
    QString roleLine;         // empty: one line
    bool roleBeside = false;  // the role after the name, on its line
    int rolePixels = 0;       // the role's pixel size
    int height = 0;           // the badge's height, its role line included
    bool plate = true;        // drawn on its dark plate, else outlined
};

BadgeText fit(const QFont& font, const QString& name, const QString& role, const Room& room);

}  // namespace name_badge_text
