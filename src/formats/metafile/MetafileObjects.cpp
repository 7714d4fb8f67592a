#include "formats/metafile/MetafileObjects.h"

#include <algorithm>

namespace lumbra::metafile {

// A full table refuses the object, as the classic platform does: later records that name it find nothing.
void ObjectTable::create(Object object) {
    const auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    if (free != slots_.end()) *free = std::make_shared<const Object>(std::move(object));
}

}  // namespace lumbra::metafile
