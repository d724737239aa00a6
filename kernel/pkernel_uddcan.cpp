// The kernel's chains for the device's three configurable lists: the items of the
// user-defined-data packet and the message types of its two CAN buses.
#include "kernel/pkernel.h"

#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "protocol/telvframe.h"

namespace {

constexpr int kListTimeoutMs = 1000;
// Six header bytes come before the count, the ids start right after it, and two checksum bytes
// close the frame. A reply with three ids is therefore 3 + 9 = 12 bytes long, with the ids at
// offsets 7 to 9.
constexpr int kListCountOffset = 6;
constexpr int kListIdsOffset = 7;
// Header, count byte and checksum around the ids of a list reply.
constexpr int kListReplyOverhead = 9;

} // namespace

// --- shared steps ------------------------------------------------------------------------------

void PKernel::writeListStep3(quint8 command, const QList<quint8> &list, const char *step4, const char *step5,
                             Completion complete)
{
    // The count is one byte: a longer list would reach the device with a count that does not
    // match its ids, so it is refused before anything is sent.
    if (list.size() > kMaxListEntries) {
        // Nothing has been sent at this point, so no reply or timeout could end the chain later;
        // it has to be completed here.
        finish(complete, false);
        return;
    }
    QByteArray payload;
    payload.reserve(int(list.size()) + 1);
    // The count goes first, then one byte per id: the ids 5 and 9 give the payload 02 05 09. An
    // empty list is still sent, as the single byte 00.
    payload.append(char(list.size()));
    for (quint8 id : list)
        payload.append(char(id));
    // The two steps arrive as SLOT() strings, which the compiler does not check: renaming a step
    // or changing its parameters must be followed in the string by hand.
    sendWithTimeout(command, buildTelvFrame(payload), kListTimeoutMs, step4, step5, complete);
}

void PKernel::writeListStep4(const QByteArray &package, Completion complete)
{
    // A package of another size is no list acknowledgement. Returning without finish leaves the
    // chain open, so a later package can still answer it or step 5 can end it.
    if (package.size() != kTelvListAckFrameSize)
        return;
    finish(complete, acknowledgedBy(package));
}

// Gives two answers: the return value tells whether the package was a reply at all, and ok whether
// its length fits its count. On false the target is untouched and the caller goes on waiting.
bool PKernel::readListReply(const QByteArray &package, QList<quint8> &target, bool *ok)
{
    // Only a device frame answers the read; whatever else is still on the line is skipped.
    if (!isValidTelvFrame(package))
        return false;
    // Cleared before the length is checked, so a reply with a wrong count leaves an empty list and
    // not the ids of an earlier read.
    target.clear();
    // The cast keeps counts above 127 positive where char is signed.
    const int n = quint8(package.at(kListCountOffset));
    *ok = package.size() == n + kListReplyOverhead;
    // The exact length match is also what keeps the loop inside the package.
    if (*ok)
        for (int i = 0; i < n; ++i)
            target.append(quint8(package.at(kListIdsOffset + i)));
    return true;
}

// --- user-defined-data list --------------------------------------------------------------------

void PKernel::writeUDD_Config(const QList<quint8> &ids)
{
    takeOver();
    // Kept in a member because the later steps run as slots, whose arguments carry only the stop's
    // result or a package, not the ids.
    m_uddWriteIds = ids;
    writeUDD_ConfigStep1();
}

void PKernel::writeUDD_ConfigStep1()
{
    stopThen(SLOT(writeUDD_ConfigStep2(bool)));
}

void PKernel::writeUDD_ConfigStep2(bool ok)
{
    // Step 3 sends the list only when the helper returns true; otherwise this step does nothing
    // more itself, and the helper holds the slot and the completion.
    if (afterStopNow(ok, SLOT(writeUDD_ConfigStep2(bool)), &PKernel::completeWriteUDD_Config))
        writeUDD_ConfigStep3();
}

void PKernel::writeUDD_ConfigStep3()
{
    writeListStep3(cmdWriteUDD_Config, m_uddWriteIds, SLOT(writeUDD_ConfigStep4(QByteArray)),
                   SLOT(writeUDD_ConfigStep5()), &PKernel::completeWriteUDD_Config);
}

void PKernel::writeUDD_ConfigStep4(const QByteArray &package)
{
    writeListStep4(package, &PKernel::completeWriteUDD_Config);
}

void PKernel::writeUDD_ConfigStep5()
{
    finish(&PKernel::completeWriteUDD_Config, false);
}

void PKernel::readUDD_Config()
{
    takeOver();
    readUDD_ConfigStep1();
}

void PKernel::readUDD_ConfigStep1()
{
    stopThen(SLOT(readUDD_ConfigStep2(bool)));
}

void PKernel::readUDD_ConfigStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(readUDD_ConfigStep2(bool)), &PKernel::completeReadUDD_Config))
        readUDD_ConfigStep3();
}

void PKernel::readUDD_ConfigStep3()
{
    sendWithTimeout(cmdReadUDD_Config, QByteArray(), kListTimeoutMs, SLOT(readUDD_ConfigStep4(QByteArray)),
                    SLOT(readUDD_ConfigStep5()), &PKernel::completeReadUDD_Config);
}

void PKernel::readUDD_ConfigStep4(const QByteArray &package)
{
    bool ok = false;
    // A skipped package does not reach finish, so the read stays open for the next one.
    if (readListReply(package, m_uddReadIds, &ok))
        finish(&PKernel::completeReadUDD_Config, ok);
}

void PKernel::readUDD_ConfigStep5()
{
    // No step of this chain clears m_uddReadIds on a timeout, so a receiver of false must not take
    // its contents for a fresh reply.
    finish(&PKernel::completeReadUDD_Config, false);
}

// --- CAN lists ---------------------------------------------------------------------------------

void PKernel::writeUDD_CAN_Config(quint8 command, const QList<quint8> &types)
{
    takeOver();
    // One set of steps serves both buses; the command given by the caller is the only thing that
    // tells them apart, so it is stored with the types until step 3 sends both.
    m_canWriteCommand = command;
    m_canWriteTypes = types;
    writeUDD_CAN_ConfigStep1();
}

void PKernel::writeUDD_CAN_ConfigStep1()
{
    stopThen(SLOT(writeUDD_CAN_ConfigStep2(bool)));
}

void PKernel::writeUDD_CAN_ConfigStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(writeUDD_CAN_ConfigStep2(bool)), &PKernel::completeWriteUDD_CAN_Config))
        writeUDD_CAN_ConfigStep3();
}

void PKernel::writeUDD_CAN_ConfigStep3()
{
    writeListStep3(m_canWriteCommand, m_canWriteTypes, SLOT(writeUDD_CAN_ConfigStep4(QByteArray)),
                   SLOT(writeUDD_CAN_ConfigStep5()), &PKernel::completeWriteUDD_CAN_Config);
}

void PKernel::writeUDD_CAN_ConfigStep4(const QByteArray &package)
{
    writeListStep4(package, &PKernel::completeWriteUDD_CAN_Config);
}

void PKernel::writeUDD_CAN_ConfigStep5()
{
    finish(&PKernel::completeWriteUDD_CAN_Config, false);
}

void PKernel::readUDD_CAN_Config(quint8 command)
{
    takeOver();
    m_canReadCommand = command;
    readUDD_CAN_ConfigStep1();
}

void PKernel::readUDD_CAN_ConfigStep1()
{
    stopThen(SLOT(readUDD_CAN_ConfigStep2(bool)));
}

void PKernel::readUDD_CAN_ConfigStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(readUDD_CAN_ConfigStep2(bool)), &PKernel::completeReadUDD_CAN_Config))
        readUDD_CAN_ConfigStep3();
}

void PKernel::readUDD_CAN_ConfigStep3()
{
    sendWithTimeout(m_canReadCommand, QByteArray(), kListTimeoutMs, SLOT(readUDD_CAN_ConfigStep4(QByteArray)),
                    SLOT(readUDD_CAN_ConfigStep5()), &PKernel::completeReadUDD_CAN_Config);
}

void PKernel::readUDD_CAN_ConfigStep4(const QByteArray &package)
{
    bool ok = false;
    // Both buses are read into the same list, so it holds the latest reply only, and
    // m_canReadCommand tells which read it belongs to.
    if (readListReply(package, m_canReadTypes, &ok))
        finish(&PKernel::completeReadUDD_CAN_Config, ok);
}

void PKernel::readUDD_CAN_ConfigStep5()
{
    finish(&PKernel::completeReadUDD_CAN_Config, false);
}
