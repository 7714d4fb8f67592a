/*
 * Turns an error number into fixed Spanish text, keeping no state; it sees only the number, so a
 * RuntimeError's reason has to be shown separately by the caller.
 */
#include "runtime/RuntimeError.h"

namespace lumbra {

std::string errorDescription(int number) {
    switch (number) {
        case kOverflow:
            return "Desbordamiento";
        case kOutOfMemory:
            return "Memoria insuficiente";
        case kInternalError:
            return "Error interno";
        case kFileNotFound:
            return "No se encontró el archivo";
        case kPathFileAccessError:
            return "Error de acceso a la ruta o el archivo";
        case kInvalidPropertyValue:
            return "El valor de la propiedad no es válido";
        case kCannotMoveMinimisedForm:
            return "No se puede mover ni cambiar el tamaño de un formulario minimizado o maximizado";
        case kInvalidPicture:
            return "Imagen no válida";
        case kPrinterError:
            return "Error de impresora";
        case kCannotOpenClipboard:
            return "No se puede abrir el Portapapeles";
        case kDialogCancelled:
            return "Se eligió Cancelar";
        // Numbers without a case, 0 and negatives included, end here, so the text is never empty;
        // a new ErrorNumber also gets this text until it has its own case.
        default:
            return "Error definido por la aplicación o por el objeto";
    }
}

}  // namespace lumbra
