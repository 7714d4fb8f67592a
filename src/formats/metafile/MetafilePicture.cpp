#include "formats/metafile/MetafilePicture.h"

#include <memory>

#include "formats/ByteSpan.h"
#include "formats/metafile/MetafileFrame.h"
#include "formats/metafile/MetafilePlayer.h"
#include "formats/metafile/MetafileReader.h"

namespace lumbra::metafile {
namespace {

// The bytes are held here and never changed, so the metafile's view of them stays valid.
class MetafileRecording : public PictureRecording {
public:
    explicit MetafileRecording(const QByteArray& bytes)
        : bytes_(bytes), metafile_(readMetafile(bytesOf(bytes_))), frame_(frameOf(metafile_)) {}

    const Frame& frame() const { return frame_; }

private:
    void playOnto(Surface& target) const override { playMetafile(metafile_, frame_, target); }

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
