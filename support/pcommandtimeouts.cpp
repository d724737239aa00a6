/*
 * Picks reply waits by line rate and cuts them to optional bounds.
 */
#include "pcommandtimeouts.h"

PCommandTimeouts::PCommandTimeouts()
    : paramTimeout(2000), baudChangeTimeout(3000), replyBound(0), settleBound(0)
{
}

int PCommandTimeouts::bounded(int ms) const
{
    return cut(ms, replyBound);
}

void PCommandTimeouts::setBaudRate(int baud)
{
    // Zero is tested first, or it would count as below 9600.
    if (baud == 0)
        paramTimeout = 10000;
    else if (baud < 9600)
        paramTimeout = 7000;
    else if (baud < 115200)
        paramTimeout = 4000;
    else
        paramTimeout = 2000;
    baudChangeTimeout = 3000;
}
