/*
 * Starts the Qt application, applies style, optional skin and optional magnetic model from the
 * configs folder beside the executable, then shows a bare main window until the event loop ends.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>

#include "magnetics/pwmmcalculator.h"
#include "support/mainstyle.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new MainStyle);
    app.setStyleSheet(QStringLiteral("QTextEdit {font: 10pt \"Courier New\";}"));
    QFile skin(QCoreApplication::applicationDirPath() + QStringLiteral("/configs/skin.qss"));
    // setStyleSheet replaces the whole sheet, so a readable skin displaces the font rule above.
    if (skin.open(QIODevice::ReadOnly | QIODevice::Text))
        app.setStyleSheet(QString::fromUtf8(skin.readAll()));

    // The model in force today replaces the built-in one; without the file the built-in set stays.
    const QString cof = QCoreApplication::applicationDirPath() + QStringLiteral("/configs/WMM.COF");
    QString cofError;
    // A missing file skips loading silently; a refused one only warns, and startup continues.
    if (QFile::exists(cof) && !PWmmCalculator::instance()->loadCoeffs(cof, &cofError))
        qWarning("%s is not used: %s", qPrintable(QDir::toNativeSeparators(cof)), qPrintable(cofError));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("telvdesk"));
    window.show();
    return app.exec();
}
