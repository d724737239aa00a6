#ifndef TESTDEVICEGENERATOR_H
#define TESTDEVICEGENERATOR_H

#include <QByteArray>
#include <QList>

// What the device "measures": the values its built-in generators put into every format.
struct TestDeviceValues {
    double heading = 123.45;     // degrees
    double pitch = -1.25;        // degrees
    double roll = 2.5;           // degrees
    double heave = 0.12;         // metres
    quint16 usw = 0x0102;        // unit status word
    quint16 voltageWord = 0x44D2; // type 1 (stabilised supply), value 1234
    double voltage = 12.34;      // volts, for the sentences
    double temperature = 25.5;   // degC
    double latitude = 55.5;      // degrees
    double longitude = 37.25;    // degrees
    double height = 150.25;      // metres
};

// The values of the initial-alignment report.
struct TestDeviceReportValues {
    float heading = 123.45f;
    float roll = 2.5f;
    float pitch = -1.25f;
    float sensors[9] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}; // gyros, accs, mags
    quint16 usw = 0;
};

// Builds the packages of one data sample of an output data format.
class TestDeviceGenerator
{
public:
    struct Context {
        quint8 code = 0;          // start code (the frame identifier, the packet code of format 74)
        quint32 counter = 0;      // running sample counter
        TestDeviceValues values;
        QByteArray uddIds;        // format 46: the user-defined-data list
        QByteArray uddItemBytes;  // format 46: the item bytes after count and ids
        bool highResolution = false; // $PAPR in its longer form
        bool randomPayload = false;  // frame formats: payload bytes from a generator seeded with
        quint32 randomSeed = 0;      // the seed and the sample counter, the same on every run
    };

    // The packages of one sample, in the order they go out (format 33 gives two). Empty for a
    // format the device cannot make.
    static QList<QByteArray> samplePackages(int format, const Context &c);

    // The device-frame payload a built-in generator makes, for the frame formats.
    static QByteArray framePayload(int format, int payloadSize, const Context &c);

    // The seeded bytes of one sample when Context::randomPayload is on.
    static QByteArray randomBytes(const Context &c, int size);

    // Initial-alignment report frames: 58 bytes (basic) or 136 bytes (extended).
    static QByteArray basicReport(quint8 identifier, const TestDeviceReportValues &v);
    static QByteArray extendedReport(quint8 identifier, const TestDeviceReportValues &v);

    // One 30-byte converter-code frame of the ADC run: the counter, a fixed pattern, and the
    // multiplexed word in slot counter mod 7.
    static QByteArray adcFrame(quint8 identifier, quint32 counter);

    // Single formats, public for the tests.
    static QByteArray prdid(const TestDeviceValues &v);
    static QByteArray paprNavigation(const TestDeviceValues &v, quint32 counter, int totalSize);
    static QByteArray paprTessary(const TestDeviceValues &v, int totalSize);
    static QByteArray tss1(const TestDeviceValues &v);
    static QByteArray hehdt(const TestDeviceValues &v);
    static QByteArray psxn(const TestDeviceValues &v, const char *kind, quint32 counter);
    static QByteArray mruNormal(quint8 identifier, const TestDeviceValues &v, quint32 counter);
    static QByteArray nav440(const TestDeviceValues &v, quint32 counter);
    static QByteArray simradEm3000(const TestDeviceValues &v);
    static QByteArray harvelGa(quint32 counter);
    static QByteArray triskel200(quint32 counter);
    static QByteArray novatelRawImu(quint32 counter);
};

#endif
