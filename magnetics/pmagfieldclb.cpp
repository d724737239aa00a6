#include "magnetics/pmagfieldclb.h"

PMagFieldClb::PMagFieldClb(QObject *parent)
    : QObject(parent)
{
}

PMagFieldClb::~PMagFieldClb() = default;
