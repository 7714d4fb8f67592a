#include "formats/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <condition_variable>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lumbra {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate's window: what a stripe's dictionary holds of the one before.
constexpr std::size_t kWindowBytes = std::size_t(1) << 15;
// Rows are filtered and handed to deflate about this many bytes at a time, and the stop flags read between.
constexpr std::size_t kBatchBytes = std::size_t(64) << 10;

void store32(std::uint8_t* at, std::uint32_t value) {
    at[0] = std::uint8_t(value >> 24);
    at[1] = std::uint8_t(value >> 16);
    at[2] = std::uint8_t(value >> 8);
    at[3] = std::uint8_t(value);
}

// The zlib stream's two header bytes: deflate with a 32 KB window, the level's class, the check bits.
std::array<std::uint8_t, 2> zlibHeader(int level) {
    const int levelClass = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    const int method = 0x78;
    int flags = levelClass << 6;
    flags += 31 - (method * 256 + flags) % 31;
    return {std::uint8_t(method), std::uint8_t(flags)};
}

struct Stripe {
    int firstRow = 0;
    int rowCount = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    std::size_t deflatedBytes = 0;
    uLong adler = 1;  // of the filtered rows
    uLong crc = 0;    // of the deflated bytes
};

class Deflater {
public:
    explicit Deflater(int level) {
        const int result = deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        if (result != Z_OK) throw std::invalid_argument("zlib refused the level");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void startFrom(const std::uint8_t* dictionary, std::size_t bytes) {
        deflateSetDictionary(&stream_, dictionary, uInt(bytes));
    }
    // Takes all of the input and, for a flush, puts all of it out; the output grows as it needs.
    void run(const std::uint8_t* bytes, std::size_t size, int flush, Stripe& stripe) {
        stream_.next_in = const_cast<std::uint8_t*>(bytes);
        stream_.avail_in = uInt(size);
        for (;;) {
            if (stripe.deflated.size() - stripe.deflatedBytes < 64)
                stripe.deflated.resize(stripe.deflated.size() * 2 + 64);
            const std::size_t room =
                std::min<std::size_t>(stripe.deflated.size() - stripe.deflatedBytes, UINT_MAX);
            stream_.next_out = stripe.deflated.data() + stripe.deflatedBytes;
            stream_.avail_out = uInt(room);
            const int result = deflate(&stream_, flush);
            stripe.deflatedBytes += room - stream_.avail_out;
            if (result == Z_STREAM_ERROR) throw std::logic_error("deflate's state is broken");
            if (flush == Z_FINISH ? result == Z_STREAM_END : stream_.avail_in == 0 && stream_.avail_out != 0)
                return;
        }
    }
    uLong bound(std::size_t bytes) { return deflateBound(&stream_, uLong(bytes)); }

private:
    z_stream stream_{};
};

const std::uint32_t* rowAt(const PixelRows& rows, int y) { return rows.first + std::size_t(y) * rows.stride; }

// Deflates the stripe's filtered rows; false when `stopped` said so on the way.
template <class Stopped>
bool deflateStripe(const PixelRows& rows, const PngEncoding& how, Stripe& stripe, Stopped&& stopped) {
    PngRowFilter filter(rows.width, how.filtering);
    const std::size_t rowBytes = filter.rowBytes();
    Deflater deflater(how.level);
    const int rowsAtATime = int(std::max<std::size_t>(1, kBatchBytes / rowBytes));
    std::vector<std::uint8_t> filtered(rowBytes * std::size_t(rowsAtATime));
    if (stripe.firstRow > 0) {
        // The rows before, filtered again as their own stripe filtered them, are the dictionary: the
        // stream goes on as though one thread had deflated both.
        const int back = std::min(stripe.firstRow, int((kWindowBytes + rowBytes - 1) / rowBytes));
        const int from = stripe.firstRow - back;
        filter.follow(from > 0 ? rowAt(rows, from - 1) : nullptr);
        std::vector<std::uint8_t> before(rowBytes * std::size_t(back));
        for (int i = 0; i < back; ++i)
            filter.filter(rowAt(rows, from + i), before.data() + std::size_t(i) * rowBytes);
        const std::size_t kept = std::min(kWindowBytes, before.size());
        deflater.startFrom(before.data() + before.size() - kept, kept);
    } else {
        filter.follow(nullptr);
    }
    // Room for a batch at first, doubled as it fills: a picture that deflates well holds little, and every
    // page of room taken is touched.
    stripe.deflated.resize(
        std::min<std::size_t>(deflater.bound(rowBytes * std::size_t(stripe.rowCount)), kBatchBytes));
    stripe.adler = adler32(0, nullptr, 0);
    for (int row = 0; row < stripe.rowCount; row += rowsAtATime) {
        if (stopped()) return false;
        const int count = std::min(rowsAtATime, stripe.rowCount - row);
        for (int i = 0; i < count; ++i)
            filter.filter(rowAt(rows, stripe.firstRow + row + i),
                          filtered.data() + std::size_t(i) * rowBytes);
        const std::size_t bytes = std::size_t(count) * rowBytes;
        stripe.adler = adler32_z(stripe.adler, filtered.data(), bytes);
        const bool end = row + count == stripe.rowCount;
        deflater.run(filtered.data(), bytes,
                     !end          ? Z_NO_FLUSH
                     : stripe.last ? Z_FINISH
                                   : Z_SYNC_FLUSH,
                     stripe);
    }
    stripe.crc = crc32_z(0, stripe.deflated.data(), stripe.deflatedBytes);
    return true;
}

struct Piece {
    const std::uint8_t* bytes;
    std::size_t size;
    uLong crc;  // of these bytes alone
};

Piece pieceOf(const std::uint8_t* bytes, std::size_t size) { return {bytes, size, crc32_z(0, bytes, size)}; }

// A chunk: its length, type, data in pieces and CRC, each written as it stands, never gathered.
void writeChunk(const ByteSink& out, const char* type, std::initializer_list<Piece> pieces) {
    std::size_t size = 0;
    for (const Piece& piece : pieces) size += piece.size;
    std::uint8_t head[8];
    store32(head, std::uint32_t(size));
    std::copy(type, type + 4, head + 4);
    out(head);
    uLong crc = crc32_z(0, head + 4, 4);
    for (const Piece& piece : pieces) {
        if (piece.size == 0) continue;
        out({piece.bytes, piece.size});
        crc = crc32_combine(crc, piece.crc, z_off_t(piece.size));
    }
    std::uint8_t tail[4];
    store32(tail, std::uint32_t(crc));
    out(tail);
}

void writeHeader(const ByteSink& out, const PixelRows& rows) {
    out(kSignature);
    std::uint8_t header[13];
    store32(header, std::uint32_t(rows.width));
    store32(header + 4, std::uint32_t(rows.height));
    header[8] = 8;   // bits per sample
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filters
    header[12] = 0;  // not interlaced
    writeChunk(out, "IHDR", {pieceOf(header, sizeof header)});
}

std::vector<Stripe> stripesOf(const PixelRows& rows, const PngEncoding& how) {
    const std::size_t rowBytes = 1 + 3 * std::size_t(rows.width);
    const std::size_t rowsPerStripe = std::max<std::size_t>(1, how.stripeBytes / rowBytes);
    const std::size_t height = std::size_t(rows.height);
    const std::size_t count = (height + rowsPerStripe - 1) / rowsPerStripe;
    std::vector<Stripe> stripes(count);
    for (std::size_t i = 0; i < count; ++i) {
        stripes[i].firstRow = int(height * i / count);
        stripes[i].rowCount = int(height * (i + 1) / count) - stripes[i].firstRow;
        stripes[i].last = i + 1 == count;
    }
    return stripes;
}

// The stripes in flight: helpers take the next stripe while they are few enough ahead of the one being
// written, and the writer waits for each in turn.
class StripeWork {
public:
    enum class State { Waiting, Done, Stopped };

    StripeWork(std::size_t count, std::size_t ahead) : states_(count, State::Waiting), ahead_(ahead) {}

    // The next stripe to deflate; nothing once all are taken or the work has stopped.
    std::optional<std::size_t> take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || taken_ == states_.size() || taken_ < written_ + ahead_; });
        if (stop_ || taken_ == states_.size()) return std::nullopt;
        return taken_++;
    }
    void finish(std::size_t stripe, State state, std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            states_[stripe] = state;
            if (failure && !failure_) failure_ = failure;
        }
        changed_.notify_all();
    }
    // Waits for the stripe; rethrows what failed a stripe.
    State await(std::size_t stripe) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return states_[stripe] != State::Waiting; });
        if (failure_) std::rethrow_exception(failure_);
        return states_[stripe];
    }
    void written(std::size_t stripe) {
        {
            const std::lock_guard lock(mutex_);
            written_ = stripe + 1;
        }
        changed_.notify_all();
    }
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopping_.store(true, std::memory_order_relaxed);
        changed_.notify_all();
    }
    bool stopping() const { return stopping_.load(std::memory_order_relaxed); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<State> states_;
    std::size_t ahead_;
    std::size_t taken_ = 0;
    std::size_t written_ = 0;
    bool stop_ = false;
    std::atomic<bool> stopping_{false};
    std::exception_ptr failure_;
};

// Stops the work when the writer leaves, by a return or an exception, before the helpers are joined.
struct StopOnLeaving {
    StripeWork& work;
    ~StopOnLeaving() { work.stop(); }
};

}  // namespace

bool encodePng(const PixelRows& rows, const PngEncoding& how, int threads, const ByteSink& out,
               const std::atomic<bool>& cancelled) {
    if (rows.width <= 0 || rows.height <= 0 || cancelled.load()) return false;
    threads = std::max(threads, 1);
    std::vector<Stripe> stripes = stripesOf(rows, how);
    const std::size_t helperCount = std::min(std::size_t(threads), stripes.size());
    StripeWork work(stripes.size(), 2 * helperCount);
    const auto stopped = [&] { return work.stopping() || cancelled.load(std::memory_order_relaxed); };
    const auto help = [&] {
        while (const std::optional<std::size_t> next = work.take()) {
            try {
                const bool done = deflateStripe(rows, how, stripes[*next], stopped);
                work.finish(*next, done ? StripeWork::State::Done : StripeWork::State::Stopped, nullptr);
            } catch (...) {
                work.finish(*next, StripeWork::State::Stopped, std::current_exception());
            }
        }
    };

    writeHeader(out, rows);
    const std::array<std::uint8_t, 2> header = zlibHeader(how.level);
    const std::size_t rowBytes = 1 + 3 * std::size_t(rows.width);
    std::vector<std::jthread> helpers;
    const StopOnLeaving leaving{work};
    for (std::size_t i = 0; i < helperCount; ++i) helpers.emplace_back(help);
    uLong adler = 1;
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        if (work.await(i) != StripeWork::State::Done) return false;
        Stripe& stripe = stripes[i];
        adler = adler32_combine(adler, stripe.adler, z_off_t(std::size_t(stripe.rowCount) * rowBytes));
        std::uint8_t trailer[4];
        store32(trailer, std::uint32_t(adler));
        // The zlib header goes with the first stripe, the checksum with the last.
        const Piece none{nullptr, 0, 0};
        writeChunk(out, "IDAT",
                   {i == 0 ? pieceOf(header.data(), header.size()) : none,
                    Piece{stripe.deflated.data(), stripe.deflatedBytes, stripe.crc},
                    stripe.last ? pieceOf(trailer, sizeof trailer) : none});
        std::vector<std::uint8_t>().swap(stripe.deflated);
        work.written(i);
    }
    writeChunk(out, "IEND", {});
    return true;
}

}  // namespace lumbra
