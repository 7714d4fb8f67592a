#pragma once

#include <cstdint>
#include <vector>

#include "raster/Grid.h"

namespace lumbra {

class SpanPainter;

// One span of a row.
struct RowSpan {
    std::int64_t y = 0;
    Span span;
};

// The pixels of a shape as spans on rows, for a run of rows (those of the surface that the shape may
// cover): shapes made of several parts are gathered here first, so that overlapping parts are painted
// once. The spans are kept in one list, which normalise() sorts by row and column and joins where they
// overlap or touch.
class RowSpans {
public:
    // Rows first..last; none when last < first.
    RowSpans(std::int64_t first, std::int64_t last) : first_(first), last_(last) {}

    std::int64_t firstRow() const { return first_; }
    std::int64_t lastRow() const { return last_; }
    bool isEmpty() const { return spans_.empty(); }
    const std::vector<RowSpan>& spans() const { return spans_; }

    // Spans may overlap and come in any order until normalise(); those on rows outside are dropped.
    void add(std::int64_t y, Span span) {
        if (y >= first_ && y <= last_ && !span.isEmpty()) spans_.push_back({y, span});
    }
    void add(const RowSpans& other);
    void normalise();
    // Takes out every pixel of `other`; both must be normalised, and this stays so.
    void subtract(const RowSpans& other);
    // Keeps only the pixels for which keep(x, y) holds; a normalised list stays so.
    template <class Keep>
    void filter(Keep keep);

    void paint(SpanPainter& painter) const;

private:
    std::int64_t first_;
    std::int64_t last_;
    std::vector<RowSpan> spans_;
};

template <class Keep>
void RowSpans::filter(Keep keep) {
    std::vector<RowSpan> kept;
    for (const RowSpan& part : spans_) {
        std::int64_t runStart = part.span.left;
        for (std::int64_t x = part.span.left; x <= part.span.right + 1; ++x) {
            if (x <= part.span.right && keep(x, part.y)) continue;
            if (x > runStart) kept.push_back({part.y, {runStart, x - 1}});
            runStart = x + 1;
        }
    }
    spans_ = std::move(kept);
}

}  // namespace lumbra
