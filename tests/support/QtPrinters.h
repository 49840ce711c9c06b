/*
 * PrintTo overloads that GoogleTest finds by argument-dependent lookup, so failure messages print
 * Qt values readably.
 */
#pragma once
// Readable failure messages for Qt values in GoogleTest.
#include <ostream>
#include <QByteArray>
#include <QString>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

#include <QRect>

// For example, a rectangle at (10, 20) of 300 by 200 prints as QRect(10, 20, 300x200).
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << "x" << rect.height()
         << ")";
}
