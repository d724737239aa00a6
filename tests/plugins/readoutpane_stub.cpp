// A stand-in for the outside sensor-output viewer: it counts the calls of its entry "Exec".
// Built twice, once without the entry, for a viewer that lacks it.

static int g_calls = 0;

extern "C" __attribute__((visibility("default"))) int ReadoutpaneCalls()
{
    return g_calls;
}

#ifndef READOUTPANE_WITHOUT_EXEC
extern "C" __attribute__((visibility("default"))) int Exec()
{
    return ++g_calls;
}
#endif
