#include "formats/metafile/MetafilePicture.h"

#include <memory>
#include <mutex>
#include <thread>

#include "formats/ByteSpan.h"
#include "formats/metafile/MetafileFrame.h"
#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileReader.h"
#include "formats/metafile/TextCaches.h"

namespace lumbra::metafile {
namespace {

// The bytes are held here and never changed, so the metafile's view of them stays valid.
class MetafileRecording : public RecordedDrawing {
public:
    explicit MetafileRecording(const QByteArray& bytes)
        : bytes_(bytes), metafile_(readMetafile(bytesOf(bytes_))), frame_(frameOf(metafile_)) {}

    const Frame& frame() const { return frame_; }

private:
    void playOnto(Surface& target) const override { playMetafile(metafile_, frame_, target, keptText()); }

    // A picture may be played again (composed on another background, printed, copied), and finds the
    // fonts and lines of its text made. They serve the first thread that plays it; another thread's play
    // makes its own, since Qt's fonts serve the thread that made them.
    TextCaches* keptText() const {
        std::call_once(claimed_, [this] { player_ = std::this_thread::get_id(); });
        return player_ == std::this_thread::get_id() ? &text_ : nullptr;
    }

    const QByteArray bytes_;
    const Metafile metafile_;
    const Frame frame_;
    mutable std::once_flag claimed_;
    mutable std::thread::id player_;
    mutable TextCaches text_;
};

}  // namespace

bool isMetafileContent(std::span<const std::uint8_t> bytes) { return isMetafile(bytes); }

Picture metafilePicture(const QByteArray& bytes) {
    auto recording = std::make_shared<const MetafileRecording>(bytes);
    const Frame frame = recording->frame();
    return Picture(std::move(recording), frame.width, frame.height);
}

}  // namespace lumbra::metafile
