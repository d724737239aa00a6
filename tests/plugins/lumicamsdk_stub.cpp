// A stand-in for the outside camera library: it draws nothing, it only writes down each call
// so that a test can read what the accuracy window asked of it, and answers as told.
#include <QByteArray>
#include <QtGlobal>

namespace {

QByteArray g_log;
int g_init = 1, g_open = 0, g_stop = 0;

void note(const char *call)
{
    if (!g_log.isEmpty())
        g_log += ',';
    g_log += call;
}

} // namespace

extern "C" {

Q_DECL_EXPORT int LumicamSDK_Init()
{
    note("Init");
    return g_init;
}

Q_DECL_EXPORT int LumicamSDK_Open(int camera)
{
    note(camera == 0 ? "Open" : "Open?");
    return g_open;
}

Q_DECL_EXPORT int LumicamSDK_Start(int camera, quintptr window, int mode, int flags)
{
    note(camera == 0 && window != 0 && mode == 1 && flags == 0 ? "Start" : "Start?");
    return 0;
}

Q_DECL_EXPORT int LumicamSDK_Stop(int camera)
{
    note(camera == 0 ? "Stop" : "Stop?");
    return g_stop;
}

Q_DECL_EXPORT int LumicamSDK_Close(int camera)
{
    note(camera == 0 ? "Close" : "Close?");
    return 0;
}

// The calls so far, "Init,Open,Start,...".
Q_DECL_EXPORT const char *LumicamSDK_TestLog()
{
    return g_log.constData();
}

// Clears the log and sets what Init, Open and Stop answer.
Q_DECL_EXPORT void LumicamSDK_TestReset(int init, int open, int stop)
{
    g_log.clear();
    g_init = init;
    g_open = open;
    g_stop = stop;
}

}
