/*
 * Starts the program: names and versions the application, applies a style sheet if one was read,
 * then shows the main window and returns the event loop's exit code.
 */
#include "fixwatch/mainwindow.h"
#include "fixwatch/startup.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fixwatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                                .arg(fixwatch::versionNumbers[0])
                                                .arg(fixwatch::versionNumbers[1])
                                                .arg(fixwatch::versionNumbers[2])
                                                .arg(fixwatch::versionNumbers[3]));

    bool haveSheet = false;
    const QString sheet = fixwatch::readStyleSheet(
        QCoreApplication::applicationDirPath() + QStringLiteral("/configs/fix_watch_skin.qss"), &haveSheet);
    if (haveSheet)
        app.setStyleSheet(sheet);
    // The factory returns null for a style this Qt installation lacks; the current style then
    // stays.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("plastique")))
        QApplication::setStyle(style);

    // Declared after app, so it is destroyed first: widgets must not outlive the QApplication.
    fixwatch::MainWindow window;
    app.setWindowIcon(QIcon(QStringLiteral(":/images/others/32x32/images/others/32x32/fixwatch.png")));
    window.setWindowTitle(fixwatch::titleWithVersion(window.windowTitle()));
    window.show();
    return app.exec();
}
