// GoogleTest printers for the Qt values the in-room tests compare.
#pragma once

#include <ostream>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the global
// namespace, where Qt declares its types.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join("\", \"").toStdString() << ']';
}

// A size 640 wide and 480 high prints as 640x480.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}
