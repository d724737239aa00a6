#ifndef TESTDEVICEFAULT_H
#define TESTDEVICEFAULT_H

#include <QString>
#include <QtGlobal>

// One misbehaviour of the test device: which replies it hits, what it does to them and how often.
struct TestDeviceFault {
    enum class Selector {
        Code,      // the reply (acknowledgement or answer frame) to one command code
        Ack,       // every acknowledgement
        Report,    // the initial-alignment report
        Data,      // every data package
        AnyReply   // every acknowledgement, answer frame and report
    };
    enum class Action {
        Silence,         // no reply
        Delay,           // reply after a ms
        GarbledSum,      // sum + 1
        WrongWord,       // acknowledged word replaced by a (0: 7 + code, or word + 1)
        WrongSize,       // a bytes more (negative: fewer) before the sum, length and sum valid
        TypeZero,        // frame type 0x00, sum valid
        Echo,            // every host frame sent back as it came
        Split,           // written in a-byte pieces, b ms apart
        Truncate,        // only the first a bytes
        Noise,           // a random bytes before the reply; withStarts: they include 0xAA, '$', 'A', ':'
        Duplicate,       // sent twice
        Stray,           // a data packages of the stray format before the reply
        Linger,          // on the stop command: a more data packages after it
        NoReport,        // the report is never sent
        ReportAfter,     // the report comes after a data packages
        WrongIdentifier, // frame identifier := a, sum valid
        Disconnect,      // the first a bytes, then the link is dropped
        Hold             // held back and written with the device's next bytes as one piece
    };

    Selector selector = Selector::AnyReply;
    quint8 code = 0;
    Action action = Action::Silence;
    int count = 1;  // remaining uses; -1 = always
    int a = 0;
    int b = 0;
    bool withStarts = false;

    static TestDeviceFault make(Selector s, Action act, int count = 1, int a = 0, int b = 0);
    static TestDeviceFault forCode(quint8 code, Action act, int count = 1, int a = 0, int b = 0);

    // Text form "<selector>:<action>[=<a>[,<b>]][*<count>]", for example "0x12:silence",
    // "ack:delay=300*always", "data:wrongid=0x99*3", "any:noise=8,starts". Selector: a command
    // code (hex or decimal), "ack", "report", "data" or "any". Count: a number or "always";
    // once when left out.
    static bool parse(const QString &text, TestDeviceFault *fault, QString *error);
    QString describe() const;
    // One line for each action the text form takes: its form and what it does, for a usage text.
    static QString actionsHelp();
};

#endif
