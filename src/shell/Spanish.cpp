#include "shell/Spanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <utility>

namespace lumbra {
namespace {

// Spanish desktops write shortcut keys short, "Ctrl+N" and "Supr", where Qt's Spanish translation spells
// them out as "Control+N" and "Suprimir". Installed after Qt's own, this translator is asked first.
class ShortKeyNames : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (qstrcmp(context, "QShortcut") != 0) return {};
        static const std::pair<const char*, const char*> shortNames[] = {{"Ctrl", "Ctrl"}, {"Del", "Supr"}};
        for (const auto& [key, name] : shortNames)
            if (qstrcmp(sourceText, key) == 0) return QString::fromLatin1(name);
        return {};
    }
};

}  // namespace

bool speakSpanish() {
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    QLocale::setDefault(spanish);
    auto* translation = new QTranslator(QCoreApplication::instance());
    if (!translation->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translation;
        return false;
    }
    if (!QCoreApplication::installTranslator(translation)) return false;
    return QCoreApplication::installTranslator(new ShortKeyNames(QCoreApplication::instance()));
}

}  // namespace lumbra
