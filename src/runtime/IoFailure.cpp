/*
 * Turns an errno value into a Spanish reason and pairs it with one of two runtime error numbers.
 */
#include "runtime/IoFailure.h"

#include <cerrno>
#include <cstring>

namespace lumbra {

std::string ioFailureReason(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
            return "No existe el archivo o la carpeta";
        case ENOTDIR:
            return "Una parte de la ruta no es una carpeta";
        case EISDIR:
            return "Es una carpeta, no un archivo";
        case EACCES:
        case EPERM:
            return "Permiso denegado";
        case EROFS:
            return "El sistema de archivos es de solo lectura";
        case ENOSPC:
        case EDQUOT:
            return "No queda espacio en el disco";
        case EFBIG:
            return "El archivo es demasiado grande";
        case ENAMETOOLONG:
            return "El nombre es demasiado largo";
        case EIO:
            return "Error de entrada/salida";
        case ENXIO:
            return "Nadie lee al otro lado, o el dispositivo no está";
        case EPIPE:
            return "El otro lado dejó de leer";
        default:
            // Any other value gets the C library's own text, whose language follows the process's
            // locale.
            return std::strerror(errnoValue);
    }
}

RuntimeError fileFailure(int errnoValue) {
    // ENOTDIR counts as a missing file, since the path cannot lead to one. ENOSPC, by contrast,
    // gives kPathFileAccessError with "No queda espacio en el disco".
    const bool leadsNowhere = errnoValue == ENOENT || errnoValue == ENOTDIR;
    return {leadsNowhere ? kFileNotFound : kPathFileAccessError, ioFailureReason(errnoValue)};
}

}  // namespace lumbra
