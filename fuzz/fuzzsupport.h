#pragma once

// What the fuzz targets share: reading an input as a sequence of fields, a check that stops the
// process with its reason, the one application object, a scratch folder and chunk cuttings.
// The targets are libFuzzer entry functions; the same entry also runs from the corpus replay
// tests, so nothing here depends on libFuzzer.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fuzz {

// Reads an input front to back; past its end every field reads as 0 or empty.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    quint8 u8();
    quint16 u16();
    // The next n bytes, or as many as are left.
    QByteArray take(int n);
    // A field of a one-byte length and its bytes.
    QByteArray shortBlock() { return take(u8()); }
    // A field of a two-byte length and its bytes.
    QByteArray block() { return take(u16()); }
    QByteArray rest();
    bool atEnd() const { return m_pos >= m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Stops the process when ok is false, naming what did not hold: a sanitizer finds crashes,
// these find wrong answers.
void check(bool ok, const char *what);

// The process's one application object, made on first call (the replay tests have their own).
void ensureApplication();

// A folder that lives as long as the process; each target writes its files there.
QString scratchDir();
// A path in the scratch folder.
QString scratchPath(const QString &name);
// Writes bytes to a file, replacing it; false when that fails.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// The whole input written to a file of the scratch folder, for the targets whose input is a
// file the operator names; its path.
QString inputFile(const uint8_t *data, size_t size, const QString &name);

// The stream cut into chunks of 1 to maxChunk bytes, the cuts drawn from seed.
QList<QByteArray> chunks(const QByteArray &stream, quint32 seed, int maxChunk = 64);

// Lets events run until done() or the time is up; the result of done() at the end.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

// The device's frame around a payload: AA 55 01 id, length (payload + 6), payload, byte sum.
QByteArray deviceFrame(quint8 identifier, const QByteArray &payload);
// A sentence with its checksum and line end: "$" body "*" hh CR LF.
QByteArray sentence(const QByteArray &body);

} // namespace fuzz
