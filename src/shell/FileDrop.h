#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QMimeData;

namespace lumbra {

// The first local file that a drag carries, if any: what a file manager offers when a file is dragged
// out of it.
std::optional<QString> draggedFile(const QMimeData& data);

// Lets a window take a file dropped anywhere on it: a drag that carries a local file is welcome, and the
// drop hands that file to `open`. Drags of anything else are refused, so the desktop shows they cannot
// land.
class FileDrop : public QObject {
    Q_OBJECT

public:
    FileDrop(QWidget& window, std::function<void(const QString&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> open_;
};

}  // namespace lumbra
