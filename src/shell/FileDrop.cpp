#include "shell/FileDrop.h"

#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include "runtime/SystemPath.h"

namespace lumbra {

std::optional<QString> draggedFile(const QMimeData& data) {
    for (const QUrl& url : data.urls())
        // The path's bytes as the URL escapes them: decoded as text, those that are not UTF-8 would
        // become U+FFFD.
        if (url.isLocalFile())
            return pathFromSystem(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    return std::nullopt;
}

FileDrop::FileDrop(QWidget& window, std::function<void(const QString&)> open)
    : QObject(&window), open_(std::move(open)) {
    // Drops on the controls come to the window, the first of their ancestors that takes drops.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDrop::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (draggedFile(*drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const auto file = draggedFile(*drop->mimeData());
            if (!file) return false;
            drop->acceptProposedAction();
            // Opened once the drop has been answered: the program that the file came from waits for the
            // answer, and should not wait through a long load or a message box.
            QMetaObject::invokeMethod(
                this, [this, path = *file] { open_(path); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace lumbra
