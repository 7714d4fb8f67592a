/*
 * Lets GoogleTest print geometry, text and colours legibly. It finds PrintTo by argument-dependent
 * lookup, so each overload sits in its argument's own namespace: global for the Qt types,
 * lumbra::e2e for Rgb.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

#include "Screenshot.h"

// Failure messages show places, sizes and colours as numbers, not as bytes.
inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << 'x' << size.height(); }
// Size first, then the corner: 49x41+10+20.
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << 'x' << rect.height() << '+' << rect.x() << '+' << rect.y();
}
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace lumbra::e2e {
// Six digits is a minimum: 0xFF prints as #0000ff, while 0xFF000000 keeps all eight.
inline void PrintTo(Rgb colour, std::ostream* out) {
    *out << QStringLiteral("#%1").arg(colour.value, 6, 16, QLatin1Char('0')).toStdString();
}
}  // namespace lumbra::e2e
