// The start-up that every Qt program with a main window pays before its first paint: a bare QMainWindow
// with a menu bar of a few menus, as Lumbra's window has, its central area painted all over in the colour
// that the quick-start benchmark looks for on the screen.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* title : {"&Archivo", "&Editar", "&Ver", "&Ayuda"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        menu->addAction(QStringLiteral("Uno"));
        menu->addAction(QStringLiteral("Dos"));
    }
    auto* area = new QWidget(&window);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    area->setPalette(palette);
    area->setAutoFillBackground(true);
    area->setFixedSize(400, 400);
    window.setCentralWidget(area);
    window.show();
    return QApplication::exec();
}
