/*
 * Defines the byte source's constructor and destructor; subclasses emit dataIsRead.
 */
#include "fixwatch/idatareader.h"

namespace fixwatch {

IDataReader::IDataReader(QObject *parent)
    : QObject(parent)
{
}

IDataReader::~IDataReader() = default;

} // namespace fixwatch
