#include "shell/CommandLine.h"

namespace lumbra {
namespace {

bool isOptionLike(const QString& argument) { return argument.startsWith(QLatin1Char('-')); }

// The files after an option, with the "--" that may stand before them.
QStringList filesAfter(QStringList arguments) {
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--")) arguments.removeFirst();
    return arguments;
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    const QString& first = arguments.first();
    if (first == QLatin1String("--help") && arguments.size() == 1) return {.task = CommandLine::Task::Help};
    if (first == QLatin1String("--convert")) {
        const QStringList files = filesAfter(arguments.mid(1));
        if (files.size() == 2)
            return {.task = CommandLine::Task::Convert, .input = files[0], .output = files[1]};
        return {.task = CommandLine::Task::Wrong};
    }
    const bool optionsEnded = first == QLatin1String("--");
    const QStringList files = filesAfter(arguments);
    if (files.isEmpty()) return {};
    if (files.size() == 1 && (optionsEnded || !isOptionLike(files[0])))
        return {.task = CommandLine::Task::Open, .input = files[0]};
    return {.task = CommandLine::Task::Wrong};
}

QString usageLine() {
    return QStringLiteral("Uso: lumbra [[--] IMAGEN | --convert [--] ENTRADA SALIDA | --help]");
}

QString helpText() {
    return usageLine() +
           QStringLiteral(
               "\n\n"
               "Sin opciones, abre la ventana de dibujo.\n\n"
               "  IMAGEN                    abre la ventana con la imagen IMAGEN, como la abre «Abrir». "
               "Ponga «--»\n"
               "                            delante de un nombre que empiece por «-».\n"
               "  --convert ENTRADA SALIDA  lee la imagen ENTRADA (BMP, DIB, RLE, ICO, CUR, WMF, JPEG, GIF "
               "o PNG)\n"
               "                            como la abre «Abrir», y la guarda en SALIDA como mapa de bits "
               "(BMP) de\n"
               "                            24 bits, como «Guardar como». No necesita pantalla.\n"
               "  --help                    muestra esta ayuda.\n\n"
               "Estado de salida: 0 si todo fue bien; 1 si la imagen no se pudo leer o guardar; 2 si "
               "la orden está mal escrita.\n");
}

}  // namespace lumbra
