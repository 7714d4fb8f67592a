#include "raster/RowSpans.h"

#include <algorithm>

#include "raster/SpanPainter.h"

namespace lumbra {
namespace {

// A function object, so that sorting calls it inline.
constexpr auto before = [](const RowSpan& a, const RowSpan& b) {
    return a.y != b.y ? a.y < b.y : a.span.left < b.span.left;
};

// Lists are rebuilt into a spare buffer kept between shapes and handed back the one they leave, so that
// sorting and subtracting allocate only when a list outgrows the earlier ones. A buffer grown past a
// megabyte or so is let go rather than kept for the next shape.
std::vector<RowSpan>& spare() {
    thread_local std::vector<RowSpan> list;
    return list;
}

std::vector<RowSpan>& emptySpare() {
    spare().clear();
    return spare();
}

// The spare, filled, becomes the list, and the list's old buffer the spare.
void replaceWithSpare(std::vector<RowSpan>& spans) {
    constexpr std::size_t kKeptSpans = std::size_t(1) << 16;
    std::vector<RowSpan>& filled = spare();
    spans.swap(filled);
    filled.clear();
    if (filled.capacity() > kKeptSpans) std::vector<RowSpan>().swap(filled);
}

// A row's spans by their left ends: a few by comparing, many (the outline of a polygon whose thousands
// of edges all cross the row) by their left ends' bytes from the lowest, one counting pass for each byte
// that their range needs, in time proportional to their number.
void sortRow(RowSpan* first, RowSpan* last) {
    const std::size_t count = std::size_t(last - first);
    if (count < 256) {
        std::sort(first, last, before);
        return;
    }
    const auto [low, high] = std::minmax_element(
        first, last, [](const RowSpan& a, const RowSpan& b) { return a.span.left < b.span.left; });
    const std::int64_t origin = low->span.left;
    const std::uint64_t range = std::uint64_t(high->span.left - origin);
    thread_local std::vector<RowSpan> buffer;
    buffer.resize(count);
    RowSpan* from = first;
    RowSpan* to = buffer.data();
    for (int shift = 0; shift < 64 && (range >> shift) != 0; shift += 8) {
        std::size_t starts[257] = {};
        const auto digit = [&](const RowSpan& part) {
            return std::size_t(std::uint64_t(part.span.left - origin) >> shift & 0xFF);
        };
        for (std::size_t i = 0; i < count; ++i) ++starts[digit(from[i]) + 1];
        for (std::size_t d = 1; d <= 256; ++d) starts[d] += starts[d - 1];
        for (std::size_t i = 0; i < count; ++i) to[starts[digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    if (from != first) std::copy(from, from + count, first);
    if (buffer.capacity() > std::size_t(1) << 16) std::vector<RowSpan>().swap(buffer);
}

// Spans arrive in runs along the rows (the edges of an outline, one after another), up or down: they are
// put in order of rows by counting, in time proportional to their number and their rows, and then each
// row's spans by their left ends. A row usually has few, but a metafile's polygon may give one row
// thousands, so each row is sorted as a whole rather than by moving spans one place at a time.
void sortByRows(std::vector<RowSpan>& spans, std::int64_t first, std::int64_t last) {
    const std::size_t rows = std::size_t(last - first + 1);
    thread_local std::vector<std::size_t> starts;
    starts.assign(rows + 1, 0);
    for (const RowSpan& part : spans) ++starts[std::size_t(part.y - first) + 1];
    for (std::size_t i = 1; i <= rows; ++i) starts[i] += starts[i - 1];
    std::vector<RowSpan>& sorted = emptySpare();
    sorted.resize(spans.size());
    for (const RowSpan& part : spans) sorted[starts[std::size_t(part.y - first)]++] = part;
    // Each start now stands where its row ends.
    std::size_t rowStart = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        sortRow(sorted.data() + rowStart, sorted.data() + starts[row]);
        rowStart = starts[row];
    }
    replaceWithSpare(spans);
    if (starts.capacity() > std::size_t(1) << 16) std::vector<std::size_t>().swap(starts);
}

}  // namespace

void RowSpans::add(const RowSpans& other) {
    for (const RowSpan& part : other.spans_) add(part.y, part.span);
}

void RowSpans::normalise() {
    if (!std::is_sorted(spans_.begin(), spans_.end(), before)) {
        // Counting pays when the rows are not many more than the spans.
        if (last_ - first_ < std::int64_t(4 * spans_.size() + 1024))
            sortByRows(spans_, first_, last_);
        else
            std::sort(spans_.begin(), spans_.end(), before);
    }
    std::size_t kept = 0;
    for (std::size_t i = 1; i < spans_.size(); ++i) {
        RowSpan& last = spans_[kept];
        if (spans_[i].y == last.y && spans_[i].span.left <= last.span.right + 1)
            last.span.right = std::max(last.span.right, spans_[i].span.right);
        else
            spans_[++kept] = spans_[i];
    }
    if (!spans_.empty()) spans_.resize(kept + 1);
}

// Both lists run in the same order, so one pass over each does it.
void RowSpans::subtract(const RowSpans& other) {
    if (other.spans_.empty()) return;
    std::vector<RowSpan>& kept = emptySpare();
    kept.reserve(spans_.size());
    const std::vector<RowSpan>& holes = other.spans_;
    std::size_t h = 0;
    for (RowSpan part : spans_) {
        while (h < holes.size() &&
               (holes[h].y < part.y || (holes[h].y == part.y && holes[h].span.right < part.span.left)))
            ++h;
        for (std::size_t j = h;
             j < holes.size() && holes[j].y == part.y && holes[j].span.left <= part.span.right; ++j) {
            if (holes[j].span.left > part.span.left)
                kept.push_back({part.y, {part.span.left, holes[j].span.left - 1}});
            part.span.left = std::max(part.span.left, holes[j].span.right + 1);
        }
        if (!part.span.isEmpty()) kept.push_back(part);
    }
    replaceWithSpare(spans_);
}

void RowSpans::paint(SpanPainter& painter) const { painter.paint(spans_); }

}  // namespace lumbra
