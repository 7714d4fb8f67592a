/*
 * Supplies a QIcon with pixmaps at whatever size Qt asks for, through an icon engine that holds
 * the source arts. Pixmap requests, painting and the reported actual size all go through one
 * scaling helper, so the size announced is the size delivered. The arts are set at construction
 * and not changed afterwards, and no scaled result is kept: each request scales afresh.
 */
#include "canvas/PixelArtIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <algorithm>

namespace lumbra {
namespace {

class PixelArtEngine : public QIconEngine {
public:
    explicit PixelArtEngine(std::vector<QPixmap> arts) : arts_(std::move(arts)) {}

    QIconEngine* clone() const override { return new PixelArtEngine(arts_); }
    QString key() const override { return QStringLiteral("lumbra-pixel-art"); }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return scaledArt(size); }

    // Qt asks for the size in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        QPixmap art = scaledArt(size);
        art.setDevicePixelRatio(scale);
        return art;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal scale = painter->device()->devicePixelRatio();
        const QPixmap art = scaledArt(rect.size() * scale);
        // Back from device pixels to the painter's units, so that one pixel of the scaled art
        // lands on one device pixel. A 20-unit square at scale 2 asks for 40, art 16 wide gives
        // 32, and that is shown as 16 with 2 units free on either side.
        const QSize shown = art.size() / scale;
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                          (rect.height() - shown.height()) / 2),
                                  shown),
                            art);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return scaledArt(size).size(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const QPixmap& art : arts_)
            for (const QSize size : {art.size(), art.size() * 2})
                if (!sizes.contains(size)) sizes << size;
        return sizes;
    }

private:
    // The art scaled by the largest whole factor that fits; where none fits, the smallest art, smoothed
    // down as any icon would be.
    QPixmap scaledArt(const QSize& wanted) const {
        QPixmap best;
        int bestFactor = 0;
        for (const QPixmap& art : arts_) {
            // A null art has width 0, which the division below cannot take.
            if (art.isNull()) continue;
            const int factor = std::min(wanted.width() / art.width(), wanted.height() / art.height());
            // Ties go to the later art: for 40 wanted, 16 at factor 2 and 32 at factor 1 both give
            // 32, and the one listed last is used.
            if (factor >= 1 && art.width() * factor >= best.width() * bestFactor) {
                best = art;
                bestFactor = factor;
            }
        }
        if (bestFactor >= 1)
            return best.scaled(best.size() * bestFactor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const auto smallest =
            std::min_element(arts_.begin(), arts_.end(),
                             [](const QPixmap& a, const QPixmap& b) { return a.width() < b.width(); });
        if (smallest == arts_.end() || wanted.isEmpty()) return {};
        return smallest->scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    std::vector<QPixmap> arts_;
};

}  // namespace

QIcon pixelArtIcon(const std::vector<QPixmap>& arts) { return QIcon(new PixelArtEngine(arts)); }

}  // namespace lumbra
