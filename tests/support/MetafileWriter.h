#pragma once

#include <QByteArray>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace lumbra {

// Writes small Windows metafiles for tests: a placeable header whose box is `width` x `height` units at
// 96 units an inch (one unit a pixel), or none, then the records given, then the end record.
class MetafileWriter {
public:
    static MetafileWriter placeable(int width, int height, int unitsPerInch = 96) {
        MetafileWriter writer;
        writer.placeable_ = true;
        writer.box_ = {0, 0, width, height};
        writer.unitsPerInch_ = unitsPerInch;
        return writer;
    }
    // A placeable header whose box runs from (left, top) to (right, bottom), in units of its own.
    static MetafileWriter placeableBox(int left, int top, int right, int bottom, int unitsPerInch) {
        MetafileWriter writer = placeable(0, 0, unitsPerInch);
        writer.box_ = {left, top, right, bottom};
        return writer;
    }
    static MetafileWriter plain() { return MetafileWriter(); }

    // The version the metafile header names: 0x300, or 0x100 for the oldest files.
    MetafileWriter& version(std::uint16_t version) {
        version_ = version;
        return *this;
    }

    // A record: its function and parameter words, as the record stores them.
    MetafileWriter& record(std::uint16_t function, std::vector<std::int32_t> words) {
        records_.push_back({function, std::move(words), {}, {}});
        return *this;
    }
    // A record whose parameters end with raw bytes (a string or a bitmap), padded to whole words.
    MetafileWriter& recordWithBytes(std::uint16_t function, std::vector<std::int32_t> words,
                                    const std::string& bytes, std::vector<std::int32_t> after = {}) {
        records_.push_back({function, std::move(words), bytes, std::move(after)});
        return *this;
    }
    // Bytes as they are, where a record would start: for files that break the rules.
    MetafileWriter& raw(std::vector<std::uint8_t> bytes) {
        records_.push_back({0xFFFF, {}, std::string(bytes.begin(), bytes.end()), {}, true});
        return *this;
    }
    MetafileWriter& withoutEnd() {
        end_ = false;
        return *this;
    }

    QByteArray bytes() const {
        QByteArray out;
        if (placeable_) {
            put32(out, 0x9AC6CDD7u);
            put16(out, 0);
            for (const int v : box_) put16(out, std::uint16_t(v));
            put16(out, std::uint16_t(unitsPerInch_));
            put32(out, 0);
            put16(out, 0);
        }
        put16(out, 1);
        put16(out, 9);
        put16(out, version_);
        put32(out, 0);
        put16(out, 16);  // objects
        put32(out, 0);
        put16(out, 0);
        for (const Record& r : records_) {
            if (r.raw) {
                out.append(r.bytes.data(), qsizetype(r.bytes.size()));
                continue;
            }
            const std::size_t byteWords = (r.bytes.size() + 1) / 2;
            put32(out, std::uint32_t(3 + r.words.size() + byteWords + r.after.size()));
            put16(out, r.function);
            for (const std::int32_t w : r.words) put16(out, std::uint16_t(w));
            out.append(r.bytes.data(), qsizetype(r.bytes.size()));
            if (r.bytes.size() % 2) out.append('\0');
            for (const std::int32_t w : r.after) put16(out, std::uint16_t(w));
        }
        if (end_) {
            put32(out, 3);
            put16(out, 0);
        }
        return out;
    }

    static void put16(QByteArray& out, std::uint16_t v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    }
    static void put32(QByteArray& out, std::uint32_t v) {
        put16(out, std::uint16_t(v & 0xFFFF));
        put16(out, std::uint16_t(v >> 16));
    }

private:
    struct Record {
        std::uint16_t function;
        std::vector<std::int32_t> words;
        std::string bytes;
        std::vector<std::int32_t> after;
        bool raw = false;
    };
    bool placeable_ = false;
    std::vector<int> box_;
    int unitsPerInch_ = 96;
    std::uint16_t version_ = 0x300;
    std::vector<Record> records_;
    bool end_ = true;
};

// Colours as the records store them (COLORREF, red lowest) in two words.
inline std::vector<std::int32_t> colorRef(std::uint32_t rgb) {
    const std::uint32_t ref = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    return {std::int32_t(ref & 0xFFFF), std::int32_t(ref >> 16)};
}

inline std::vector<std::int32_t> joined(std::initializer_list<std::vector<std::int32_t>> parts) {
    std::vector<std::int32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace lumbra
