// The text of a tile's name badge in the width its tile gives it: always
// one line, never wrapped. "Teacher(Me, Host)" where the whole caption fits
// beside the microphone; else the role kept whole beside the name, in the
// size (down to the least) that leaves the name its longest, and the name
// shortened at its end with an ellipsis to the width left. A badge whose
// dark plate would cover more than a third of the tile's picture has no
// plate: its text alone, as low as it is, outlined, so the picture shows
// everywhere but under the glyphs. Only in tiles smaller than a room window
// ever makes them does the name stand alone. Main thread (fonts).
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace name_badge_text {

// The least pixel size the role is drawn in beside the name.
constexpr int kSmallestRolePixels = 9;

struct Room {
    int line = 0;        // the width beside the microphone
    int chrome = 0;      // the badge's width besides its captions
    int lineHeight = 0;  // the badge's height
    int lowHeight = 0;   // its height as low as its text and microphone
    QSize tile;
};

struct BadgeText {
    QString nameLine;       // the name, with its role where both share a size
    QString role;           // the role after the name in a size of its own
    int rolePixels = 0;     // the role's pixel size
    int height = 0;         // the badge's height
    bool plate = true;      // drawn on its dark plate, else outlined
};

BadgeText fit(const QFont& font, const QString& name, const QString& role, const Room& room);

}  // namespace name_badge_text
