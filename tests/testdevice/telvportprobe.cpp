// telvportprobe: another program asking for a serial port, as a plug-in or the firmware updater
// does. Opens the port named by its one argument and closes it again; exit code 0 when it
// opened, 1 with the port's error on stderr when not, 2 on a wrong command line.

#include <QCoreApplication>
#include <QSerialPort>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: telvportprobe <port>\n");
        return 2;
    }
    QSerialPort port(args.at(1));
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args.at(1)), qPrintable(port.errorString()));
        return 1;
    }
    port.close();
    return 0;
}
