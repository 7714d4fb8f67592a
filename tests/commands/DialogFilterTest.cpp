/*
 * Checks the two steps between a filter text and Qt's type list: parseDialogFilter splits the text
 * into pairs of a description and its patterns, and qtNameFilter turns one pair into a string for
 * Qt. The tests loop over rows of input and expected result. Failed comparisons show pairs through
 * the PrintTo in DialogPrinters.h.
 */
#include "commands/DialogFilter.h"

#include <gtest/gtest.h>

#include "DialogPrinters.h"
#include "ProgramFilters.h"
#include "runtime/QtDialogPort.h"
#include "runtime/RuntimeError.h"
#include "support/ErrorNumberOf.h"

namespace lumbra {
namespace {

using testdata::kOpenFilter;
using testdata::kPasteFromFilter;
using testdata::kSaveFilter;

// The pairs that follow the first one in both the open and the paste-from filter; those two differ
// only in that first pair.
const std::vector<FileFilterPair> kSharedPairs = {
    {"Mapa de Bits", {"*.bmp"}},
    {"Meta Archivo", {"*.wmf"}},
    {"Mapa de Bits Independiente", {"*.dib"}},
    {"Imagen Codificada", {"*.rle"}},
    {"Imagen Jpg", {"*.jpg"}},
    {"Imagen Gif", {"*.gif"}},
    {"Todos los ficheros (*.*)", {"*.*"}},
};

std::vector<FileFilterPair> withFirst(FileFilterPair first, const std::vector<FileFilterPair>& rest) {
    std::vector<FileFilterPair> pairs{std::move(first)};
    pairs.insert(pairs.end(), rest.begin(), rest.end());
    return pairs;
}

TEST(DialogFilter, SplitsTheProgramsFiltersIntoPairsAndPatterns) {
    // The last row splits at its bars into "Varios", " *.a ;;*.b", "Nada" and an empty part.
    // Spaces round a pattern and empty patterns are dropped, and an empty pattern part leaves a
    // pair without patterns. An empty text gives no pairs rather than an error.
    const struct {
        QString filter;
        std::vector<FileFilterPair> pairs;
    } cases[] = {
        {kOpenFilter,
         withFirst({"Archivos gráficos", {"*.bmp", "*.ico", "*.dib", "*.wmf*", "*.jpg", "*.gif"}},
                   kSharedPairs)},
        {kPasteFromFilter,
         withFirst({"Archivos gráficos", {"*.bmp", "*.dib", "*.wmf*", "*.jpg", "*.gif"}}, kSharedPairs)},
        {kSaveFilter,
         {{"Mapa de Bits", {"*.bmp"}},
          {"Mapa de Bits Independiente", {"*.dib"}},
          {"Imagen Codificada", {"*.rle"}},
          {"Todos los ficheros (*.*)", {"*.*"}}}},
        {"", {}},
        {"Varios| *.a ;;*.b|Nada|", {{"Varios", {"*.a", "*.b"}}, {"Nada", {}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDialogFilter(c.filter), c.pairs) << c.filter.toStdString();
}

TEST(DialogFilter, AnOddNumberOfPartsIsAnInvalidPropertyValue) {
    // The third text has an odd count too: its closing bar opens an empty third part.
    for (const QString filter : {"Mapa de Bits", "Mapa de Bits|*.bmp|Meta Archivo", "Mapa de Bits|*.bmp|"})
        EXPECT_EQ(errorNumberOf([&] { parseDialogFilter(filter); }), kInvalidPropertyValue)
            << filter.toStdString();
}

// What Qt's type list is given: "*.*" must become "*", or names without a dot would not be listed.
TEST(QtNameFilter, KeepsTheDescriptionAndSpeaksQtsWildcard) {
    const struct {
        FileFilterPair pair;
        QString nameFilter;
    } cases[] = {
        {{"Todos los ficheros (*.*)", {"*.*"}}, "Todos los ficheros (*.*) (*)"},
        {{"Archivos gráficos", {"*.bmp", "*.ico", "*.dib", "*.wmf*", "*.jpg", "*.gif"}},
         "Archivos gráficos (*.bmp *.ico *.dib *.wmf* *.jpg *.gif)"},
        {{"Meta Archivo", {"*.wmf"}}, "Meta Archivo (*.wmf)"},
        {{"Varios", {"*.*", "*.bmp"}}, "Varios (* *.bmp)"},
    };
    for (const auto& c : cases) EXPECT_EQ(qtNameFilter(c.pair), c.nameFilter);
}

}  // namespace
}  // namespace lumbra
