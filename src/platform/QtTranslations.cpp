#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vantel {

QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
    // "qt" pulls in every Qt module's catalogue the system has (qtbase, qtwebengine, ...).
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace vantel
