#pragma once

#include <QString>
#include <QWidget>

namespace lumbra {

// The application title: the name under which the desktop's task list shows the program. It is the
// program's own value, kept apart from window captions, and published as the main window's icon name.
class AppTitle {
public:
    explicit AppTitle(QString title) : title_(std::move(title)) {}

    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    // The window whose icon name shows the title from now on.
    void showOn(QWidget& mainWindow);

private:
    QString title_;
    QWidget* mainWindow_ = nullptr;
};

}  // namespace lumbra
