/*
 * Stores the title until a window is known, then passes each change straight on to it.
 */
#include "runtime/AppTitle.h"

namespace lumbra {

void AppTitle::setTitle(const QString& title) {
    title_ = title;
    if (mainWindow_ != nullptr) mainWindow_->setWindowIconText(title_);
}

void AppTitle::showOn(QWidget& mainWindow) {
    mainWindow_ = &mainWindow;
    mainWindow_->setWindowIconText(title_);
}

}  // namespace lumbra
