#pragma once

namespace lumbra {

// Makes Qt's own texts (message-box buttons, file and colour dialogs) Spanish, whatever the desktop's
// language; call it before the first window. Returns whether Qt's Spanish translation was found.
bool speakSpanish();

}  // namespace lumbra
