/*
 * Turns the argument list into one task with its files and size, and holds the Spanish usage and
 * help texts. The first argument picks the form, filesAfter drops an optional "--", and the count
 * of what is left decides between the task and Wrong. No file is touched here.
 */
#include "shell/CommandLine.h"

namespace lumbra {
namespace {

bool isOptionLike(const QString& argument) { return argument.startsWith(QLatin1Char('-')); }

// The files after an option, with the "--" that may stand before them.
QStringList filesAfter(QStringList arguments) {
    // Only one "--" goes: a second stays in the list and counts as a file name.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--")) arguments.removeFirst();
    return arguments;
}

// A thumbnail's side as file managers ask for it: a whole number of pixels, 1 to the largest side a
// picture may have.
int thumbnailSide(const QString& text) {
    bool isNumber = false;
    const int side = text.toInt(&isNumber);
    // 0 stands for a refused side, since no valid one is 0: "256" gives 256, while "0", "65536"
    // and "12px" give 0.
    return isNumber && side >= 1 && side <= 65535 ? side : 0;
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    const QString& first = arguments.first();
    // With anything after it, --help falls through to the last return and is Wrong.
    if (first == QLatin1String("--help") && arguments.size() == 1) return {.task = CommandLine::Task::Help};
    if (first == QLatin1String("--convert")) {
        const QStringList files = filesAfter(arguments.mid(1));
        // The names are not tested for a dash: "--convert -a.bmp b.png" is two files.
        if (files.size() == 2)
            return {.task = CommandLine::Task::Convert, .input = files[0], .output = files[1]};
        return {.task = CommandLine::Task::Wrong};
    }
    if (first == QLatin1String("--thumbnail")) {
        const QStringList files = filesAfter(arguments.mid(1));
        // The count is tested first, so files[2] is read only when it exists.
        const int side = files.size() == 3 ? thumbnailSide(files[2]) : 0;
        if (side > 0)
            return {
                .task = CommandLine::Task::Thumbnail, .input = files[0], .output = files[1], .size = side};
        return {.task = CommandLine::Task::Wrong};
    }
    // Noted before filesAfter drops the "--": after "-- -a.bmp", files[0] is "-a.bmp", which opens
    // only because this is true.
    const bool optionsEnded = first == QLatin1String("--");
    const QStringList files = filesAfter(arguments);
    // A lone "--" leaves no file and gives the plain window, as no arguments do.
    if (files.isEmpty()) return {};
    if (files.size() == 1 && (optionsEnded || !isOptionLike(files[0])))
        return {.task = CommandLine::Task::Open, .input = files[0]};
    return {.task = CommandLine::Task::Wrong};
}

QString usageLine() {
    return QStringLiteral(
        "Uso: lumbra [[--] IMAGEN | --convert [--] ENTRADA SALIDA | --thumbnail [--] ENTRADA SALIDA "
        "LADO | --help]");
}

QString helpText() {
    // The help opens with the usage line, so a change to the syntax there shows in both.
    return usageLine() +
           QStringLiteral(
               "\n\n"
               "Sin opciones, abre la ventana de dibujo.\n\n"
               "  IMAGEN                    abre la ventana con la imagen IMAGEN, como la abre «Abrir». "
               "Ponga «--»\n"
               "                            delante de un nombre que empiece por «-».\n"
               "  --convert ENTRADA SALIDA  lee la imagen ENTRADA (BMP, DIB, RLE, ICO, CUR, WMF, JPEG, GIF "
               "o PNG)\n"
               "                            como la abre «Abrir», y la guarda en SALIDA como «Guardar "
               "como»: PNG si el\n"
               "                            nombre acaba en .png, JPEG de calidad 95 si acaba en .jpg o "
               ".jpeg, y si no\n"
               "                            mapa de bits (BMP) de 24 bits. No necesita pantalla.\n"
               "  --thumbnail ENTRADA SALIDA LADO\n"
               "                            lee la imagen ENTRADA como «--convert» y guarda en SALIDA "
               "una miniatura PNG\n"
               "                            cuyo lado mayor mide LADO píxeles, para los gestores de "
               "archivos. No necesita\n"
               "                            pantalla.\n"
               "  --help                    muestra esta ayuda.\n\n"
               "Estado de salida: 0 si todo fue bien; 1 si la imagen no se pudo leer o guardar; 2 si "
               "la orden está mal escrita.\n");
}

}  // namespace lumbra
