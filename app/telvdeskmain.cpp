/*
 * Sets up what every window depends on, then asks for the program type and runs the main window.
 * Translator, style and sheet come before the type is chosen, so that dialog already uses them.
 */
#include "app/telvdeskmain.h"

#include "app/mainwindow.h"
#include "app/messagelogger.h"
#include "app/programtypeselector.h"
#include "support/appfolder.h"
#include "support/mainstyle.h"
#include "support/plainfile.h"
#include "widgets/screenfit.h"

#include <QApplication>
#include <QTranslator>

int runTelvdesk(QApplication &app)
{
    MessageLogger logger;
    logger.start();

    const QString folder = applicationFolder();
    QTranslator translator;
    // Without a translation the texts stay in English.
    (void)translator.load(folder + QStringLiteral("/configs/language.qm"));
    QApplication::installTranslator(&translator);

    QApplication::setStyle(new MainStyle);
    keepDialogsOnScreen();
    QString sheet = QStringLiteral("QTextEdit {font: 10pt \"Courier New\";}");
    QByteArray skin;
    QString why;
    if (readPlainFile(folder + QStringLiteral("/configs/skin.qss"), kMaxStyleSheetBytes, &skin, &why))
        sheet = QString::fromLatin1(skin);
    else
        qWarning("The style sheet is not used: %s", qPrintable(why));
    app.setStyleSheet(sheet);

    const int programType = ProgramTypeSelector::choose();
    if (programType < 0) {
        QApplication::removeTranslator(&translator);
        return -1;
    }

    // The inner block destroys the main window before the translator is removed, so its texts stay
    // translated to the end.
    int code = 0;
    {
        MainWindow window(programType);
        window.setWindowTitle(MainWindow::titleWithVersion(window.windowTitle()));
        window.show();
        code = app.exec();
    }
    QApplication::removeTranslator(&translator);
    return code;
}
