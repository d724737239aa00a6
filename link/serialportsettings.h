#pragma once

#include <QSerialPort>

// Line settings handed to the serial thread; the values are the port library's enumerations.
struct SerialPortSettings
{
    int baudRate = 115200;
    int dataBits = QSerialPort::Data8;
    int parity = QSerialPort::NoParity;
    int stopBits = QSerialPort::OneStop;
    int flowControl = QSerialPort::NoFlowControl;
};
