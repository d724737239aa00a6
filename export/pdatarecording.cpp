// The recording side of PData: names a recording's files and writes them while a run is on.
// A recording is what a field engineer cannot take again, so every file holds whole records
// only, a name the program makes never replaces a file, and a failure stops the recording
// (not the run) and is reported once.

#include "decoding/pdata.h"

#include "export/recordfilepaths.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include "params/pbegset.h"
#include "support/plainfile.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kBegsetSize = 50;
constexpr int kExtendedBegsetSize = 128;
constexpr int kAdcRecordWords = 11;
// Enough for any number of recordings one device can start within one second.
constexpr int kMaxNameSuffix = 9999;

QString nativeName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Puts what the system holds of the file on the disk, so a recording that has ended survives
// a power cut of the field computer.
void syncToDisk(QFile &file)
{
    if (!file.isOpen())
        return;
    file.flush();
    const int fd = file.handle();
    if (fd < 0)
        return;
#ifdef Q_OS_WIN
    _commit(fd);
#else
    ::fsync(fd);
#endif
}

void syncAndClose(QFile &file)
{
    if (!file.isOpen())
        return;
    syncToDisk(file);
    file.close();
}

void appendWord(QByteArray &record, qint32 value)
{
    // The file keeps the low 16 bits of each 32-bit field.
    const quint16 word = qToLittleEndian(quint16(quint32(value) & 0xffffu));
    record.append(reinterpret_cast<const char *>(&word), 2);
}

} // namespace

bool PData::isRecordingAllowed() const
{
    return m_param && m_param->u8(ParamOffset::allowDataSaving) != 0
           && m_param->u8(ParamOffset::writeData) != 0;
}

QString PData::recordingOffNotice()
{
    return tr("Not recorded: \"Allow data saving\" is off in Options > Test options");
}

void PData::makeFileBaseName()
{
    prepareBaseName();
}

QString PData::getFileBaseName()
{
    makeFileBaseName();
    return recordBaseName;
}

void PData::chooseRecordBaseName(const QString &baseName)
{
    recordBaseName = baseName;
    m_chosenBaseName = baseName;
}

bool PData::prepareBaseName()
{
    if (!recordBaseName.isEmpty())
        return true;
    QString folder = m_dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!QDir().mkpath(folder.isEmpty() ? QStringLiteral(".") : folder)) {
        failRecording(tr("Recording stopped: the data folder %1 cannot be created").arg(nativeName(folder)));
        return false;
    }
    const QString device = fileNameSafeText(m_param ? m_param->deviceName() : QString());
    const QString stem = folder + device
                         + QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-hh-mm-ss"));
    // Two recordings of one device begun within the same second get "-2", "-3", ...
    const QString candidate = unusedRecordBaseName(stem, kMaxNameSuffix);
    if (candidate.isEmpty()) {
        failRecording(tr("Recording stopped: no free file name for %1").arg(nativeName(stem)));
        return false;
    }
    recordBaseName = candidate;
    m_madeBaseName = candidate;
    return true;
}

bool PData::isMadeBaseName() const
{
    return !m_madeBaseName.isEmpty() && recordBaseName == m_madeBaseName;
}

bool PData::saveParameterFile()
{
    m_baseNameUsed = true;
    const QString name = recordBaseName + QStringLiteral(".prm");
    QString reason;
    if (!m_param) {
        reason = tr("there are no data parameters");
    } else {
        // The parameter file is saved under a new name and renamed over the old one, which
        // replaces a plain file or a hard link; a save through a link would replace the file
        // behind it, the parameters of another recording.
        QFile link(name);
        if (!isMadeBaseName() && QFileInfo(name).isSymLink() && !link.remove())
            reason = link.errorString();
        else if (!m_param->save(name, &reason) && reason.isEmpty())
            reason = tr("unknown error");
    }
    if (reason.isEmpty())
        return true;
    failRecording(tr("Recording stopped: the parameter file %1 cannot be saved: %2").arg(nativeName(name), reason));
    return false;
}

bool PData::openRecordingFile(QFile &file, const QString &fileName)
{
    m_baseNameUsed = true;
    file.setFileName(fileName);
    // A name the program made is created new and never replaces a file. A name the operator or
    // a tool chose is theirs to replace, but only the name: it is removed and the file made new,
    // so that a name linked to another recording (a link or a hard link) never carries this
    // one into it. Anything but a file or a link under the name is refused.
    if (!isMadeBaseName()) {
        const QFileInfo info(fileName);
        QString refusal;
        if (info.isSymLink() || info.isFile()) {
            QFile old(fileName);
            if (!old.remove())
                refusal = old.errorString();
        } else if (info.exists()) {
            refusal = plainFileRefusal(fileName);
        }
        if (!refusal.isEmpty()) {
            failRecording(tr("Recording stopped: %1 cannot be replaced: %2").arg(nativeName(fileName), refusal));
            return false;
        }
    }
    // Each record goes to the system in one write, so what the call reports is what the file
    // holds.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::NewOnly))
        return true;
    failRecording(tr("Recording stopped: %1 cannot be created: %2").arg(nativeName(fileName), file.errorString()));
    return false;
}

bool PData::appendWhole(QFile &file, qint64 &goodSize, const QByteArray &bytes)
{
    const qint64 written = file.write(bytes);
    if (written == bytes.size() && file.flush()) {
        goodSize += written;
        return true;
    }
    const QString reason = writeShortfall(file, written, bytes.size());
    const QString name = file.fileName();
    // A part of a record would shift every record after it for a reader.
    file.resize(goodSize);
    failRecording(tr("Recording stopped: %1 cannot be written: %2").arg(nativeName(name), reason));
    return false;
}

QByteArray PData::begsetFileForm() const
{
    // Made in memory first, so the record file gets the whole header in one write.
    if (m_begset) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_begset->write(&buffer);
        return bytes;
    }
    // No report object: the header of one that has parsed nothing.
    return QByteArray(paramU8(ParamOffset::InitAlign_block_type) == 1 ? kExtendedBegsetSize : kBegsetSize, '\0');
}

void PData::failRecording(const QString &message)
{
    if (m_recordingFailed.exchange(true))
        return;
    m_recordingError = message;
    closeRecordingFiles();
    emit debugLogLine(message);
    emit recordingFailed(message);
}

void PData::closeRecordingFiles()
{
    syncAndClose(rawPacketFile);
    syncAndClose(recordFile);
    syncAndClose(adcRecordFile);
}

void PData::recordPayload(const QByteArray &record)
{
    recordPayloadBytes(record.constData(), record.size());
}

void PData::recordPayloadBytes(const char *data, qint64 size)
{
    if (!currentData.runFlag || size <= 0)
        return;
    if (!currentData.replayFlag) {
        if (!isRecordingAllowed() || m_recordingFailed)
            return;
        if (!recordFile.isOpen()) {
            if (!prepareBaseName() || !saveParameterFile()
                || !openRecordingFile(recordFile, recordBaseName + QStringLiteral(".bin")))
                return;
            m_recordFileGoodSize = 0;
        }
        // Switching Write off and on again appends to the same file: the header only once.
        if (m_recordFileGoodSize == 0 && !appendWhole(recordFile, m_recordFileGoodSize, begsetFileForm()))
            return;
        if (!appendWhole(recordFile, m_recordFileGoodSize, QByteArray::fromRawData(data, int(size))))
            return;
    }
    ++currentData.recordsWritten;
    checkRecordLimit();
}

void PData::recordRawPacket(const QByteArray &packet, const QString &ext)
{
    if (!currentData.runFlag || !isRecordingAllowed() || m_recordingFailed || packet.isEmpty())
        return;
    if (!rawPacketFile.isOpen()) {
        if (!prepareBaseName())
            return;
        rawPacketFileName = recordBaseName + QLatin1Char('.') + ext;
        if (!openRecordingFile(rawPacketFile, rawPacketFileName))
            return;
        m_rawFileGoodSize = 0;
    }
    appendWhole(rawPacketFile, m_rawFileGoodSize, packet);
}

void PData::recordAdcData()
{
    if (!currentData.runFlag || !isRecordingAllowed())
        return;
    if (!m_recordingFailed) {
        bool open = adcRecordFile.isOpen();
        if (!open && prepareBaseName() && saveParameterFile()
            && openRecordingFile(adcRecordFile, recordBaseName + QStringLiteral(".dat"))) {
            m_adcFileGoodSize = 0;
            open = true;
        }
        if (open) {
            QByteArray record;
            record.reserve(2 * kAdcRecordWords);
            for (int i = 0; i < 3; ++i)
                appendWord(record, currentData.rawGyro[i]);
            for (int i = 0; i < 3; ++i)
                appendWord(record, currentData.rawAcc[i]);
            for (int i = 0; i < 3; ++i)
                appendWord(record, currentData.rawMag[i]);
            appendWord(record, currentData.adcZero);
            appendWord(record, currentData.slowWordRaw);
            if (appendWhole(adcRecordFile, m_adcFileGoodSize, record))
                ++currentData.recordsWritten;
        }
    }
    checkRecordLimit();
}

void PData::checkRecordLimit()
{
    if (!m_param)
        return;
    // A 32-bit product as the device counts it: a run duration of -1 gives 2^32 - f_out.
    const quint32 limit = quint32(m_param->u16(ParamOffset::f_out)) * quint32(m_param->i32(ParamOffset::runDuration));
    if (limit != 0 && currentData.recordsWritten >= limit)
        terminate();
}

void PData::forgetRecordingNames()
{
    // The operator's Save as name outlives the stop that begins a run; once a recording has
    // used it, the next one makes a new name.
    const bool keepChosen = !m_chosenBaseName.isEmpty() && recordBaseName == m_chosenBaseName && !m_baseNameUsed;
    if (!keepChosen) {
        recordBaseName.clear();
        m_chosenBaseName.clear();
    }
    m_madeBaseName.clear();
    m_baseNameUsed = false;
    rawPacketFileName.clear();
}

void PData::restartFailedRecording()
{
    if (!m_recordingFailed.load())
        return;
    // The stopped recording's files are closed and hold whole records: a new name never
    // touches them, where the same name would be refused (a made one) or replaced (a chosen one).
    closeRecordingFiles();
    forgetRecordingNames();
    // The new recording's writing time, and its run duration, count from its own first record.
    currentData.recordsWritten = 0;
    m_recordingError.clear();
    m_recordingFailed = false;
}

void PData::terminate()
{
    currentData.replayFlag = 0;
    forgetRecordingNames();
    testFullDataFileName.clear();
    // A file left open by a run whose flag someone else cleared is closed all the same.
    closeRecordingFiles();
    m_recordingFailed = false;
    if (!currentData.runFlag)
        return;
    currentData.runFlag = 0;
    emit debugLogLine(QStringLiteral("PData::terminate()"));
}
