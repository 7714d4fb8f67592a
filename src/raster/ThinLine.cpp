/*
 * Draws a line by first working out which of its steps can be seen, then walking only those with
 * an integer remainder and passing them to the painter as horizontal spans. Position and remainder
 * at the first visible step come from the closed formula, so a clipped line has the same pixels as
 * the whole one. On y-major lines each step changes row, so each span is one pixel.
 */
#include "raster/ThinLine.h"

#include <algorithm>
#include <cstdlib>

#include "raster/ExactMath.h"

namespace lumbra {

void paintThinLine(SpanPainter& painter, PixelPoint from, PixelPoint to) {
    const bool xMajor = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    const auto major = [xMajor](PixelPoint p) { return xMajor ? p.x : p.y; };
    const auto minor = [xMajor](PixelPoint p) { return xMajor ? p.y : p.x; };
    // The steps whose pixel lies on the columns of the surface and the rows the painter takes.
    const Int128 majorFirst = xMajor ? 0 : painter.firstRow();
    const Int128 majorLast = xMajor ? painter.width() - 1 : painter.lastRow();
    const Int128 minorFirst = xMajor ? painter.firstRow() : 0;
    const Int128 minorLast = xMajor ? painter.lastRow() : painter.width() - 1;

    // Step i (0 <= i < d) is at major0 + direction * i, minor0 + floor((2 * rise * i + d - 1) / (2 * d)).
    const Int128 major0 = major(from);
    const Int128 minor0 = minor(from);
    const Int128 run = major(to) - major0;
    const Int128 rise = minor(to) - minor0;
    const Int128 d = run < 0 ? -run : run;
    const Int128 direction = run < 0 ? -1 : 1;

    IntRange steps{0, d - 1};
    steps.restrict(direction, majorFirst - major0, majorLast - major0);
    // The floor formula solved for 2 * rise * i: the floor is at least m when the numerator
    // reaches 2 * d * m, and at most m when it stays below 2 * d * (m + 1).
    steps.restrict(2 * rise, 2 * d * (minorFirst - minor0) - d + 1, 2 * d * (minorLast + 1 - minor0) - d);
    if (steps.isEmpty()) return;

    const Int128 numerator = 2 * rise * steps.first + d - 1;
    const Int128 quotient = floorDiv(numerator, 2 * d);
    std::int64_t minorAt = std::int64_t(minor0 + quotient);
    std::int64_t remainder = std::int64_t(numerator - quotient * 2 * d);
    const std::int64_t twiceD = std::int64_t(2 * d);
    const std::int64_t twiceRise = std::int64_t(2 * rise);
    std::int64_t majorAt = std::int64_t(major0 + direction * steps.first);
    const std::int64_t majorStep = std::int64_t(direction);

    const auto advance = [&] {
        majorAt += majorStep;
        remainder += twiceRise;
        // One correction is enough, since |rise| <= d. From (0,0) to (4,2) the numerators 3, 7,
        // 11, 15 over 8 give rows 0, 0, 1, 1.
        if (remainder >= twiceD) {
            remainder -= twiceD;
            ++minorAt;
        } else if (remainder < 0) {
            remainder += twiceD;
            --minorAt;
        }
    };

    // Consecutive steps in one row (x-major lines) go to the painter as one span.
    std::int64_t runRow = xMajor ? minorAt : majorAt;
    std::int64_t runLeft = xMajor ? majorAt : minorAt;
    std::int64_t runRight = runLeft;
    for (std::int64_t i = std::int64_t(steps.first) + 1; i <= std::int64_t(steps.last); ++i) {
        advance();
        const std::int64_t row = xMajor ? minorAt : majorAt;
        const std::int64_t column = xMajor ? majorAt : minorAt;
        if (row == runRow) {
            // An x-major line may run leftwards, so either end can grow.
            runLeft = std::min(runLeft, column);
            runRight = std::max(runRight, column);
        } else {
            painter.paint(runRow, runLeft, runRight);
            runRow = row;
            runLeft = runRight = column;
        }
    }
    // The loop paints a run only when the row changes, so the last is still pending.
    painter.paint(runRow, runLeft, runRight);
}

}  // namespace lumbra
