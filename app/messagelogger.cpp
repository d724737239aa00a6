/*
 * Starting changes nothing, while stopping resets Qt's message handling to its default.
 */
#include "app/messagelogger.h"

MessageLogger::MessageLogger(QObject *parent) : QObject(parent) {}

void MessageLogger::start() {}

void MessageLogger::stop()
{
    qInstallMessageHandler(nullptr);
}
