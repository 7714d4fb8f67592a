#pragma once

#include <QImage>
#include <QMimeData>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace lumbra {

// One type of file that the clipboard's image is written as for other programs. `write` runs on a worker
// thread and may give up, returning nothing, once `cancelled` turns true.
struct ImageFileType {
    QString mimeType;
    std::function<QByteArray(const QImage& image, const std::atomic<bool>& cancelled)> write;
    // Written as soon as the image is offered, so that it is ready by the time a paste asks: for the type
    // that other programs ask for first and that takes long. The others are written when first asked for.
    bool writeAtOnce = false;
};

// The image that the clipboard offers: decoded, for a paste in this process, and as files of the given
// types for other programs, each written once, on a worker thread, from the image this offer keeps. Qt
// asks for a file on the GUI thread and waits there for it; HeldSelectionRequests keeps X11's requests
// from reaching Qt before the file is written. The other image types that Qt offers it makes itself.
class ImageFileOffer : public QMimeData {
public:
    // `whenWritten` runs on the GUI thread each time a file has been written.
    ImageFileOffer(QImage image, const std::vector<ImageFileType>& types, std::function<void()> whenWritten);
    // Writers still running are told to give up; none is waited for.
    ~ImageFileOffer() override;

    // Whether a request for this type can be answered at once: its file is written, or this offer does not
    // write it. Starts its writer when it has not started.
    bool ready(const QString& mimeType) const;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    struct File;
    std::shared_ptr<File> fileOf(const QString& mimeType) const;
    void start(const std::shared_ptr<File>& file) const;

    QImage image_;
    std::function<void()> whenWritten_;
    std::vector<std::shared_ptr<File>> files_;
};

}  // namespace lumbra
