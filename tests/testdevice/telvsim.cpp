// telvsim: the protocol test device as a program, for manual trials and for tests that run
// the whole thing. Prints its endpoint (TCP port or pseudo-terminal name) on its first line
// and logs every frame to stderr.

#include "tests/testdevice/testdeviceengine.h"
#include "tests/testdevice/testdeviceprotocol.h"
#include "tests/testdevice/testdevicepty.h"
#include "tests/testdevice/testdevicetcp.h"
#include "udd/uddpacketlayout.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Written by the signal handler and polled by a timer in main.
std::atomic<bool> g_quit(false);

// Only sets the flag, because quitting the application from inside a signal handler is not
// allowed: the handler may have interrupted any code, even the event loop or an allocation.
void onSignal(int)
{
    g_quit = true;
}

// Ends with "actions:" because usage() appends the list of fault actions there.
const char kUsage[] =
    "usage: telvsim (--tcp [port] | --pty) [options]\n"
    "  --format <id>        stream this output format whatever start code arrives\n"
    "  --rate <Hz>          output rate (f_out of the parameter block)\n"
    "  --report basic|extended|none   initial-alignment report kind\n"
    "  --autostart <id>     stream this format from the moment a host connects\n"
    "  --line-rate <code>   the device's line-rate code (pseudo-terminal)\n"
    "  --udd <id>[,<id>...] the user-defined-data list (format 46): each item as long as its\n"
    "                       catalogue size, filled with seeded bytes that change every sample\n"
    "  --fault <rule>       misbehaviour, repeatable: <selector>:<action>[=<a>[,<b>]][*<count>]\n"
    "                       selector: a command code, ack, report, data or any\n"
    "                       count: a number or always (once when left out); actions:\n";

// The usage with the fault actions the rules take, from the table that parses them.
QByteArray usage()
{
    return QByteArray(kUsage) + TestDeviceFault::actionsHelp().toLatin1();
}

// Reads decimal, or hexadecimal after a lower-case 0x: "0x20" gives 32. A failed conversion still
// writes 0 to *v, so callers must go by the return value.
bool toInt(const QString &s, int *v)
{
    bool ok = false;
    *v = s.startsWith(QLatin1String("0x")) ? s.mid(2).toInt(&ok, 16) : s.toInt(&ok);
    return ok;
}

// A list of item ids of user-defined data, "7,0x20,82": false, with the reason, for a list
// the device could not send (empty, over 127 ids, or an id of no item).
bool parseUddList(const QString &text, QByteArray *ids, QString *why)
{
    // Splitting an empty text gives one empty part, which the number check below rejects; that is
    // how an empty list is refused.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() > 127) {
        *why = QStringLiteral("--udd takes at most 127 ids, not %1").arg(parts.size());
        return false;
    }
    // A repeated --udd therefore replaces the earlier list instead of adding to it.
    ids->clear();
    for (const QString &part : parts) {
        int id = 0;
        if (!toInt(part.trimmed(), &id) || id < 0 || id > 255) {
            *why = QStringLiteral("--udd: \"%1\" is not an item id").arg(part);
            return false;
        }
        // One raw byte per id; ids over 127 may look negative as char, but the byte is the same.
        ids->append(char(id));
    }
    quint8 noItem = 0;
    // Only the sign matters here: a negative result means that an id is unknown, and noItem then
    // holds it for the message.
    if (UddPacketLayout::itemBytesOf(ids->constData(), int(ids->size()), &noItem) < 0) {
        *why = QStringLiteral("--udd: id %1 names no user-defined-data item").arg(noItem);
        return false;
    }
    return true;
}

// Returns the exit code so that main can leave with one return statement.
int usageError(const QString &why)
{
    std::fprintf(stderr, "telvsim: %s\n%s", qPrintable(why), usage().constData());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    bool tcp = false;
    bool pty = false;
    int tcpPort = 0;
    // -1 means not given, so the engine keeps its own setting for that option.
    int format = -1, rate = -1, autostart = -1, lineRate = -1;
    QString report;
    QList<TestDeviceFault> faults;
    QByteArray uddList;

    for (int i = 0; i < args.size(); ++i) {
        // Refers to the list element, not to the index, so a still names the option after value()
        // has moved i on.
        const QString &a = args[i];
        // Takes the next argument as the option's value and advances i, so the loop does not read
        // it again as an option. At the end of the list it returns false and leaves *out as it
        // was.
        auto value = [&](QString *out) {
            if (i + 1 >= args.size())
                return false;
            *out = args[++i];
            return true;
        };
        QString v;
        int n = 0;
        if (a == QLatin1String("--tcp")) {
            tcp = true;
            // The port is optional: "--tcp --rate 100" leaves tcpPort at 0, because the next
            // argument starts with "--".
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) {
                if (!toInt(args[++i], &tcpPort) || tcpPort < 0 || tcpPort > 65535)
                    return usageError(QStringLiteral("bad port"));
            }
        } else if (a == QLatin1String("--pty")) {
            pty = true;
        } else if (a == QLatin1String("--format") || a == QLatin1String("--rate")
                   || a == QLatin1String("--autostart") || a == QLatin1String("--line-rate")) {
            if (!value(&v) || !toInt(v, &n))
                return usageError(QStringLiteral("%1 needs a number").arg(a));
            // Format ids are checked against the device's table while parsing, so a wrong one ends
            // the program before an endpoint is opened.
            if ((a == QLatin1String("--format") || a == QLatin1String("--autostart")) && !testdevice::formatById(n))
                return usageError(QStringLiteral("unknown output data format %1").arg(n));
            if (a == QLatin1String("--format"))
                format = n;
            else if (a == QLatin1String("--rate"))
                rate = n;
            else if (a == QLatin1String("--autostart"))
                autostart = n;
            else
                lineRate = n;
        } else if (a == QLatin1String("--report")) {
            if (!value(&report) || (report != QLatin1String("basic") && report != QLatin1String("extended")
                                    && report != QLatin1String("none")))
                return usageError(QStringLiteral("--report takes basic, extended or none"));
        } else if (a == QLatin1String("--udd")) {
            QString why;
            // When the value itself is missing, parseUddList is not called and why stays empty,
            // which selects the general message; otherwise the parser's reason is shown.
            if (!value(&v) || !parseUddList(v, &uddList, &why))
                return usageError(why.isEmpty() ? QStringLiteral("--udd needs a list of item ids") : why);
        } else if (a == QLatin1String("--fault")) {
            TestDeviceFault f;
            QString error;
            if (!value(&v) || !TestDeviceFault::parse(v, &f, &error))
                return usageError(error.isEmpty() ? QStringLiteral("--fault needs a rule") : error);
            faults.append(f);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(usage().constData(), stdout);
            return 0;
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(a));
        }
    }
    // The two are equal when neither or both were given.
    if (tcp == pty)
        return usageError(QStringLiteral("choose one of --tcp and --pty"));

    // Lives on the stack of main and is handed by pointer to the endpoint, which is why the
    // endpoint is deleted before main returns.
    TestDeviceEngine engine;
    if (format >= 0)
        engine.setFixedFormat(format);
    // Zero and negative rates count as not given.
    if (rate > 0)
        engine.setOutputRate(rate);
    if (autostart >= 0)
        engine.setAutoStart(autostart);
    if (lineRate > 0)
        engine.setLineRateCode(lineRate);
    // An empty report, when the option was left out, matches none of these branches and keeps the
    // engine's own kind.
    if (report == QLatin1String("basic"))
        engine.setReportKind(TestDeviceReportKind::Basic);
    else if (report == QLatin1String("extended"))
        engine.setReportKind(TestDeviceReportKind::Extended);
    else if (report == QLatin1String("none"))
        engine.setReportKind(TestDeviceReportKind::None);
    if (!uddList.isEmpty())
        engine.setUddList(uddList);
    for (const TestDeviceFault &f : faults)
        engine.addFault(f);

    QObject::connect(&engine, &TestDeviceEngine::logged, [](const TestDeviceLogEntry &e) {
        const char *dir = e.direction == TestDeviceLogEntry::FromHost ? "<-"
                          : (e.direction == TestDeviceLogEntry::ToHost ? "->" : "..");
        // The log goes to stderr, so that stdout carries the endpoint line and nothing else.
        std::fprintf(stderr, "%8lld %s %s %s\n", static_cast<long long>(e.ms), dir, qPrintable(e.meaning),
                     testdevice::hexBytes(e.bytes, 32).constData());
    });

    TestDeviceTcp *tcpServer = nullptr;
    TestDevicePty *ptyDevice = nullptr;
    if (tcp) {
        tcpServer = new TestDeviceTcp(&engine);
        if (!tcpServer->listen(quint16(tcpPort))) {
            std::fprintf(stderr, "telvsim: cannot listen on 127.0.0.1:%d\n", tcpPort);
            delete tcpServer;
            return 1;
        }
        // Prints the port the server reports, not the requested one, since the two differ when 0
        // was asked for.
        std::printf("%u\n", unsigned(tcpServer->port()));
    } else {
        ptyDevice = new TestDevicePty(&engine);
        if (!ptyDevice->create()) {
            std::fprintf(stderr, "telvsim: %s\n", qPrintable(ptyDevice->errorString()));
            delete ptyDevice;
            return 1;
        }
        std::printf("%s\n", qPrintable(ptyDevice->slaveName()));
    }
    // Stdout is usually fully buffered when it is a pipe; without the flush, a program that
    // started this one would wait for the endpoint line until exit.
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Carries the signal over into the event loop: the flag is looked at every 20 ms, and quit()
    // then runs as ordinary code.
    QTimer quitPoll;
    QObject::connect(&quitPoll, &QTimer::timeout, &app, [&app] {
        if (g_quit)
            app.quit();
    });
    quitPoll.start(20);

    const int rc = app.exec();
    // One of the two pointers is null, and deleting null does nothing.
    delete tcpServer;
    delete ptyDevice;
    return rc;
}
