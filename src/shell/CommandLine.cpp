#include "shell/CommandLine.h"

namespace lumbra {

CommandLine readCommandLine(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    const QString& option = arguments.first();
    if (option == QLatin1String("--help") && arguments.size() == 1) return {.task = CommandLine::Task::Help};
    if (option == QLatin1String("--convert")) {
        QStringList files = arguments.mid(1);
        if (!files.isEmpty() && files.first() == QLatin1String("--")) files.removeFirst();
        if (files.size() == 2)
            return {.task = CommandLine::Task::Convert, .input = files[0], .output = files[1]};
    }
    return {.task = CommandLine::Task::Wrong};
}

QString usageLine() { return QStringLiteral("Uso: lumbra [--convert [--] ENTRADA SALIDA | --help]"); }

QString helpText() {
    return usageLine() +
           QStringLiteral(
               "\n\n"
               "Sin opciones, abre la ventana de dibujo.\n\n"
               "  --convert ENTRADA SALIDA  lee la imagen ENTRADA (BMP, DIB, RLE, ICO, JPEG, GIF o "
               "PNG) como la abre\n"
               "                            «Abrir», y la guarda en SALIDA como mapa de bits (BMP) de "
               "24 bits, como\n"
               "                            «Guardar como». No necesita pantalla.\n"
               "  --help                    muestra esta ayuda.\n\n"
               "Estado de salida: 0 si todo fue bien; 1 si la imagen no se pudo leer o guardar; 2 si "
               "la orden está mal escrita.\n");
}

}  // namespace lumbra
