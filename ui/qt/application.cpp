#include "ui/qt/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "filecase_version.h"
#include "forms/form.h"
#include "ui/qt/fonts.h"

namespace ui::qt {

void prepareApplication(QApplication& application) {
    // The window belongs to the desktop entry of that name: the Wayland app id, and what docks
    // match a window with its launcher by.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(filecase::kDesktopId));
    installFontSubstitutions();
    QApplication::setFont(toQFont(forms::kWindowFont));
    // The program speaks Chinese whatever the user's locale, so Qt's part of it does too.
    static QTranslator* qtTranslations = nullptr;
    if (qtTranslations == nullptr) {
        auto* translator = new QTranslator(&application);
        if (translator->load(QStringLiteral("qtbase_zh_CN"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator);
            qtTranslations = translator;
        } else {
            delete translator;
        }
    }
}

}  // namespace ui::qt
