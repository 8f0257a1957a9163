// The text of a tile's name badge in the room its tile gives it, always on
// one line over its dark plate: "Teacher(Me, Host)" where the whole caption
// fits beside the microphone; else the role beside the name in the size
// that leaves the name its longest (narrow brackets where they leave it
// more), the name shortened at its end; only where not even the name's
// first letter and the role fit does the name, shortened, stand alone (the
// tile's tool tip keeps the whole caption).
// A badge that wrapped covered most of a strip tile and lost its plate.
// Main thread (fonts).
#pragma once

#include <QFont>
#include <QString>

namespace name_badge_text {

// The least pixel size the role is drawn in beside the name.
constexpr int kSmallestRolePixels = 9;

struct Room {
    int line = 0;  // the width beside the microphone
};

struct BadgeText {
    QString nameLine;
    QString roleLine;         // empty: the name line holds the whole caption
    bool roleBeside = false;  // the role after the name, in its own size
    int rolePixels = 0;       // the role's pixel size
};

BadgeText fit(const QFont& font, const QString& name, const QString& role, const Room& room);

}  // namespace name_badge_text
