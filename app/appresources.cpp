#include "app/appresources.h"

#include <QtGlobal>

static void initTelvdeskResources()
{
    Q_INIT_RESOURCE(telvdesk);
}

void initAppResources()
{
    static const bool done = (initTelvdeskResources(), true);
    Q_UNUSED(done);
}
