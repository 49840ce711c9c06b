#pragma once
// Qt's own texts (the standard OK and Cancel of message boxes, the context menus of edit
// fields) in the player's language, so they match the configured texts beside them.
#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace vantel {

// Loads Qt's translations for locale from the system's Qt translation folder and installs
// them in application, which owns the translator returned; nullptr when there is none for that
// language (English stays).
QTranslator* InstallQtTranslations(QCoreApplication& application,
                                   const QLocale& locale = QLocale());

} // namespace vantel
