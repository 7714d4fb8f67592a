#include "formats/metafile/MetafilePicture.h"

#include <memory>

#include "formats/metafile/MetafileFrame.h"
#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileReader.h"

namespace lumbra::metafile {
namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// The bytes are held here and never changed, so the metafile's view of them stays valid.
class MetafileRecording : public RecordedDrawing {
public:
    explicit MetafileRecording(const QByteArray& bytes)
        : bytes_(bytes), metafile_(readMetafile(bytesOf(bytes_))), frame_(frameOf(metafile_)) {}

    const Frame& frame() const { return frame_; }
    void play(Surface& target) const override { playMetafile(metafile_, frame_, target); }

private:
    const QByteArray bytes_;
    const Metafile metafile_;
    const Frame frame_;
};

}  // namespace

bool isMetafileContent(std::span<const std::uint8_t> bytes) { return isMetafile(bytes); }

Picture metafilePicture(const QByteArray& bytes) {
    auto recording = std::make_shared<const MetafileRecording>(bytes);
    const Frame frame = recording->frame();
    return Picture(std::move(recording), frame.width, frame.height);
}

}  // namespace lumbra::metafile
