// The start-up that every Qt program pays before its first paint: a bare window, painted all over in the
// colour that the quick-start benchmark looks for on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(400, 400);
    window.show();
    return QApplication::exec();
}
