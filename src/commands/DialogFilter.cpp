/*
 * Splits the text at the bars, takes the parts two by two, and splits each second part into
 * trimmed patterns.
 */
#include "commands/DialogFilter.h"

#include <QStringList>

#include "runtime/RuntimeError.h"

namespace lumbra {

std::vector<FileFilterPair> parseDialogFilter(const QString& filter) {
    if (filter.isEmpty()) return {};
    const QStringList parts = filter.split(u'|');
    // Empty parts count, so a bar left at the end, as in "A|*.a|", makes three parts and raises.
    if (parts.size() % 2 != 0) raiseError(kInvalidPropertyValue);

    std::vector<FileFilterPair> pairs;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        FileFilterPair pair{parts[i], {}};
        for (const QString& pattern : parts[i + 1].split(u';'))
            if (const QString trimmed = pattern.trimmed(); !trimmed.isEmpty()) pair.patterns << trimmed;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

}  // namespace lumbra
