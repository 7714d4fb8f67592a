/*
 * Holds the filter texts shared by the parser tests and the real dialog tests, as descriptions and
 * pattern lists alternating between bars.
 */
#pragma once

#include <QString>

namespace lumbra::testdata {

// The Filter texts that the open, paste-from and save-as commands give their dialogs.
inline const QString kOpenFilter = QStringLiteral(
    "Archivos gráficos|*.bmp;*.ico;*.dib;*.wmf*;*.jpg;*.gif|Mapa de Bits|*.bmp|Meta Archivo|*.wmf|"
    "Mapa de Bits Independiente|*.dib|Imagen Codificada|*.rle|Imagen Jpg|*.jpg|Imagen Gif|*.gif|"
    "Todos los ficheros (*.*)|*.*");
// Its first pair lacks *.ico, so icons are missing from that listing.
inline const QString kPasteFromFilter = QStringLiteral(
    "Archivos gráficos|*.bmp;*.dib;*.wmf*;*.jpg;*.gif|Mapa de Bits|*.bmp|Meta Archivo|*.wmf|"
    "Mapa de Bits Independiente|*.dib|Imagen Codificada|*.rle|Imagen Jpg|*.jpg|Imagen Gif|*.gif|"
    "Todos los ficheros (*.*)|*.*");
// Has four pairs, so FilterIndex 4 selects all files here.
inline const QString kSaveFilter = QStringLiteral(
    "Mapa de Bits|*.bmp|Mapa de Bits Independiente|*.dib|Imagen Codificada|*.rle|"
    "Todos los ficheros (*.*)|*.*");

}  // namespace lumbra::testdata
