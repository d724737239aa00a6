/*
 * Holds a parameter set as one 3072-byte image, with matrices worked out beside it from the
 * device's 2048 bytes. A new device block goes through setDeviceBlock(), which copies it and then
 * brings the matrices up to date; load() and loadFlash() get there only after the file has been
 * read whole. The program settings lie behind the block in the same image, so a block can be
 * replaced without them. The save and restore pairs set one value aside in a member while another
 * is in use. The queries at the end turn stored codes into decisions, with fallbacks for unknown
 * codes.
 */
#include "params/pparam.h"

#include "params/absentpressurealtimeter.h"
#include "params/bmp_180.h"
#include "params/bmp_280.h"
#include "params/podfavailability.h"
#include "protocol/outputformatcodes.h"
#include "support/numeric.h"
#include "support/plainfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// Reads exactly size bytes from an open file; false on a short read or an error.
bool readExactly(QFile &file, char *buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // read() may return less than asked; 0 means the file ended early and a negative value an
        // error, and both fail.
        const qint64 n = file.read(buffer + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

PParam::PParam(QObject *parent)
    : QObject(parent),
      gyroBias(3, 1), accelBias(3, 1), magBias(3, 1),
      gyroUnitScale(3, 1), accelUnitScale(3, 1), magUnitScale(3, 1),
      gyroMisalignment(3, 3), accelMisalignment(3, 3), magMisalignment(3, 3), gyroGDrift(3, 3),
      gyroLinearBias(2, 3), gyroLinearScale(2, 3), gyroPolyBias(2, 3), gyroPolyScale(2, 3),
      accelLinearBias(2, 3), accelLinearScale(2, 3), accelPolyBias(2, 3), accelPolyScale(2, 3),
      magLinearBias(2, 3), magLinearScale(2, 3), magPolyBias(2, 3), magPolyScale(2, 3),
      gyroBiasAtTemp(3, 1), accelBiasAtTemp(3, 1), magBiasAtTemp(3, 1), hardIron(3, 1),
      gyroMatrixAtTemp(3, 3), accelMatrixAtTemp(3, 3), magMatrixAtTemp(3, 3),
      softIron(3, 3), alignment(3, 3), earthRate(3, 1)
{
    clear();
}

float PParam::toFloat(double v)
{
    // Without this test a finite value such as 1e39 would be converted outside the float range,
    // which C++ leaves undefined; here it becomes an infinity.
    if (std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max()))
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(v);
}

// --- typed and table access -----------------------------------------------------------------

QByteArray PParam::bytes(int offset, int length) const
{
    // A range that does not fit gives an empty array, not the part that does fit.
    if (!inImage(offset, length))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(image.data() + offset), length);
}

void PParam::setBytes(int offset, const QByteArray &data)
{
    // A run that does not fit is dropped whole, so a field is never half written by this call.
    if (!inImage(offset, int(data.size())))
        return;
    std::memcpy(image.data() + offset, data.constData(), size_t(data.size()));
}

QString PParam::text(int offset, int length) const
{
    if (!inImage(offset, length))
        return QString();
    const char *p = reinterpret_cast<const char *>(image.data() + offset);
    int n = 0;
    // The zero byte is optional: a field filled to its last byte gives all its characters, and the
    // length limit keeps the scan from running into the next field.
    while (n < length && p[n] != '\0')
        ++n;
    return QString::fromLatin1(p, n);
}

void PParam::setText(int offset, int length, const QString &text)
{
    if (!inImage(offset, length))
        return;
    const QByteArray latin = text.toLatin1().left(length);
    // The field is cleared first so that a shorter text leaves no tail of the old one. A text that
    // fills the whole length is stored without a zero byte, which text() accepts.
    std::memset(image.data() + offset, 0, size_t(length));
    std::memcpy(image.data() + offset, latin.constData(), size_t(latin.size()));
}

// Elements lie row by row, four bytes each: element (1, 2) of the 3x3 matrix at offset 22 is read
// from 22 + 4 * (1 * 3 + 2) = 42.
PMatrix PParam::floatMatrix(int offset, int rows, int cols) const
{
    PMatrix m(rows, cols);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            m(i, j) = f32(offset + 4 * (i * cols + j));
    }
    return m;
}

// The matrix's own size decides how many bytes are written, so it must match the field: a 3x3
// matrix at offset 22 fills 22..57, right up to the next field at 58.
void PParam::setFloatMatrix(int offset, const PMatrix &m)
{
    for (int i = 0; i < m.rows(); ++i) {
        for (int j = 0; j < m.cols(); ++j)
            setF32(offset + 4 * (i * m.cols() + j), toFloat(m(i, j)));
    }
}

// The row's offset is used as an image offset. Rows of the device block and program tables fit
// that; rows of the device-information table are relative to their record and would address other
// bytes. Every integer type here fits a double exactly.
double PParam::fieldValue(const ParamField &field, int element) const
{
    if (element < 0 || element >= field.count)
        return 0.0;
    const int at = field.offset + element * field.elementSize();
    switch (field.type) {
    case FieldType::U8: return u8(at);
    case FieldType::I8: return i8(at);
    case FieldType::U16: return u16(at);
    case FieldType::I16: return i16(at);
    case FieldType::U32: return u32(at);
    case FieldType::I32: return i32(at);
    case FieldType::F32: return f32(at);
    case FieldType::F64: return f64(at);
    // Raw bytes and text have no numeric value, so they give 0 like an element out of range.
    case FieldType::Bytes:
    case FieldType::Char:
        break;
    }
    return 0.0;
}

double PParam::scaledFieldValue(const ParamField &field, int element) const
{
    const double v = fieldValue(field, element);
    // With a scale of 0.01 a stored 1234 gives 12.34; a scale of 0 means the stored number is
    // already the value.
    return field.hasScale() ? v * field.scale : v;
}

namespace {

template <typename T> T clampToInteger(double v)
{
    if (std::isnan(v))
        return T(0);
    const double r = std::floor(v + 0.5);
    if (r <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(r);
}

} // namespace

// Takes the value in stored units; the row's scale is not applied. To have scaledFieldValue()
// return 12.34 from a field with scale 0.01, the caller passes 1234.
void PParam::setFieldValue(const ParamField &field, int element, double v)
{
    if (element < 0 || element >= field.count)
        return;
    const int at = field.offset + element * field.elementSize();
    switch (field.type) {
    case FieldType::U8: setU8(at, clampToInteger<quint8>(v)); break;
    case FieldType::I8: setI8(at, clampToInteger<qint8>(v)); break;
    case FieldType::U16: setU16(at, clampToInteger<quint16>(v)); break;
    case FieldType::I16: setI16(at, clampToInteger<qint16>(v)); break;
    case FieldType::U32: setU32(at, clampToInteger<quint32>(v)); break;
    case FieldType::I32: setI32(at, clampToInteger<qint32>(v)); break;
    case FieldType::F32: setF32(at, toFloat(v)); break;
    case FieldType::F64: setF64(at, v); break;
    case FieldType::Bytes:
    case FieldType::Char:
        break;
    }
}

const ParamField *PParam::blockField(const char *name)
{
    return deviceBlockFields().find(name);
}

const ParamField *PParam::programField(const char *name)
{
    return programAreaFields().find(name);
}

// --- state ------------------------------------------------------------------------------------

void PParam::clear()
{
    std::memset(image.data(), 0, kParamImageSize);
    PMatrix *zeroed[] = {&gyroBias, &accelBias, &magBias, &gyroUnitScale, &accelUnitScale, &magUnitScale,
                         &gyroLinearBias, &gyroLinearScale, &gyroPolyBias, &gyroPolyScale,
                         &accelLinearBias, &accelLinearScale, &accelPolyBias, &accelPolyScale,
                         &magLinearBias, &magLinearScale, &magPolyBias, &magPolyScale,
                         &gyroBiasAtTemp, &accelBiasAtTemp, &magBiasAtTemp, &hardIron};
    for (PMatrix *m : zeroed)
        m->setZero();
    PMatrix *identities[] = {&gyroMisalignment, &accelMisalignment, &magMisalignment, &gyroGDrift,
                             &gyroMatrixAtTemp, &accelMatrixAtTemp, &magMatrixAtTemp, &softIron, &alignment};
    for (PMatrix *m : identities)
        m->setIdentity();
    softIronActive = false;
}

// Announcing is a separate step: setBytes() and setText() change the image without it, so a caller
// can make several edits and signal once.
void PParam::notifyChanged()
{
    emit changed();
}

// The copy must come first, since the soft-iron set is chosen by a byte read from the new image.
// The program area behind the block is not part of the copy.
void PParam::setDeviceBlock(const P_DeviceBlock &block)
{
    image.block = block;
    deriveScaleMatrices();
    updateMatrices();
    updateMagneticField();
    updateAlignment();
    selectSoftIronSet(u8(ParamOffset::InitClbType));
    updateEarthRate();
}

P_DeviceInfo PParam::deviceInfo() const
{
    P_DeviceInfo info;
    // The record occupies image bytes 2281..2446, inside the program area, so replacing the device
    // block does not replace it.
    std::memcpy(info.bytes, image.data() + ParamOffset::deviceInfo, kDeviceInfoSize);
    return info;
}

void PParam::setDeviceInfo(const P_DeviceInfo &info)
{
    std::memcpy(image.data() + ParamOffset::deviceInfo, info.bytes, kDeviceInfoSize);
    std::memcpy(image.data() + ParamOffset::firmwareVersion, info.bytes + DeviceInfoOffset::imuFirmwareVersion,
                kFirmwareVersionSize);
}

void PParam::setFirmwareVersion(const QByteArray &text)
{
    QByteArray field = text.left(kFirmwareVersionSize);
    // Padded to the full 40 bytes because setBytes() writes just what it is given; a shorter text
    // would otherwise keep the end of the previous one.
    field.append(QByteArray(kFirmwareVersionSize - field.size(), '\0'));
    setBytes(ParamOffset::firmwareVersion, field);
}

// --- files ------------------------------------------------------------------------------------

bool PParam::load(const QString &fileName, bool deviceOnly, QString *error)
{
    // The error pointer is optional, so a caller that needs only the result may pass null.
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QFile file(fileName);
    QString why;
    if (!openPlainFile(file, &why))
        return fail(why);
    auto readFailure = [&file, &fileName] {
        // A file that ends early leaves no error code behind, so that case gets its own wording.
        return QCoreApplication::translate("PParam", "Cannot read %1: %2")
            .arg(fileName, file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QCoreApplication::translate("PParam", "it ended before its size"));
    };

    // Everything is read before anything is copied, so a refused or short file leaves the
    // record exactly as it was.
    const qint64 size = file.size();
    // The size alone tells the two kinds of file apart: 3072 bytes hold block and program area,
    // 2048 bytes the block only.
    if (size == kParamImageSize) {
        P_ParamImage buffer;
        if (!readExactly(file, reinterpret_cast<char *>(buffer.data()), kParamImageSize))
            return fail(readFailure());
        // With deviceOnly the user's program settings stay: the file's are ignored, the date
        // becomes now and the unused bytes 2460..3071 are zeroed. Otherwise the file's image, its
        // date included, replaces everything.
        if (deviceOnly) {
            setF64(ParamOffset::paramDate, oleDateFromDateTime(QDateTime::currentDateTime()));
            std::memset(image.data() + ParamOffset::unusedTail, 0, kParamImageSize - ParamOffset::unusedTail);
        } else {
            image = buffer;
        }
        setDeviceBlock(buffer.block);
        P_DeviceInfo info;
        // Taken from the file in both modes. With deviceOnly this is the one part of the file's
        // program area that is used, because it describes the device and not the program.
        std::memcpy(info.bytes, buffer.data() + ParamOffset::deviceInfo, kDeviceInfoSize);
        setDeviceInfo(info);
        updateDataScales();
        return true;
    }
    if (size == kDeviceBlockSize) {
        P_DeviceBlock block;
        if (!readExactly(file, reinterpret_cast<char *>(block.bytes), kDeviceBlockSize))
            return fail(readFailure());
        // A bare block brings no program settings or device information, so none are taken over
        // here.
        setDeviceBlock(block);
        return true;
    }
    return fail(QCoreApplication::translate("PParam", "%1 holds %2 bytes, %3 or %4 expected.")
                    .arg(fileName)
                    .arg(size)
                    .arg(kParamImageSize)
                    .arg(kDeviceBlockSize));
}

bool PParam::loadFlash(const QString &fileName)
{
    if (!isPlainFile(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // 2056 bytes are a 6-byte header, the 2048-byte block and 2 closing bytes; any other size is
    // refused before the record is touched.
    if (file.size() != kFlashFileSize)
        return false;
    QByteArray frame(kFlashFileSize, '\0');
    if (!readExactly(file, frame.data(), kFlashFileSize))
        return false;
    // The stored frame's header and sum are not checked: the file is what the device sent.
    P_DeviceBlock block;
    std::memcpy(block.bytes, frame.constData() + kFlashBlockOffset, kDeviceBlockSize);
    setDeviceBlock(block);
    setF64(ParamOffset::paramDate, oleDateFromDateTime(QDateTime::currentDateTime()));
    updateDataScales();
    return true;
}

bool PParam::save(const QString &fileName, QString *error) const
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // One level of folder is made for the file; a missing parent is not.
    const QFileInfo info(fileName);
    // The result is not looked at, since mkdir() also returns false for a folder that already
    // exists. A folder that is still missing shows up as a failure of the save below.
    QDir().mkdir(info.absolutePath());

    // Written to a temporary file and renamed, so a failed or interrupted save never leaves
    // half a parameter file in place of the old one. Unbuffered, so a disk that takes only
    // part of the image shows in the write's count: a buffered save file commits the part.
    QString reason;
    // What is saved is the image as it stands; values changed only in the matrices are not carried
    // into it here.
    if (!saveWholeFile(fileName, reinterpret_cast<const char *>(image.data()), kParamImageSize, &reason))
        return fail(reason);
    return true;
}

// --- temporary overrides and setters ---------------------------------------------------------

void PParam::saveRunDuration()
{
    m_savedRunDuration = i32(ParamOffset::runDuration);
}

void PParam::restoreRunDuration()
{
    // 0 stands for nothing saved, and the current duration is then left alone.
    if (m_savedRunDuration != 0)
        setI32(ParamOffset::runDuration, m_savedRunDuration);
}

void PParam::saveOutputDataFormat()
{
    m_savedOutputDataFormat = u8(ParamOffset::outputDataFormat);
}

void PParam::restoreOutputDataFormat()
{
    // 255 is the mark for nothing saved here, since 0 can be a format code.
    if (m_savedOutputDataFormat != 255)
        setU8(ParamOffset::outputDataFormat, quint8(m_savedOutputDataFormat));
}

void PParam::saveRequestMode()
{
    m_savedRequestMode = u8(ParamOffset::outputMode);
}

void PParam::restoreRequestMode()
{
    // There is no mark for nothing saved in this pair, so saveRequestMode() must have run before.
    setU8(ParamOffset::outputMode, quint8(m_savedRequestMode));
}

void PParam::saveDeviceType()
{
    m_savedDeviceType = u8(ParamOffset::DeviceType);
}

bool PParam::isDeviceTypeChanged() const
{
    // Compares with the type at the last saveDeviceType(), so that call belongs before the new
    // block is taken in.
    return u8(ParamOffset::DeviceType) != m_savedDeviceType;
}

void PParam::saveDeviceBaudRate()
{
    // This is the device's own baud code from its block, not the program's portBaudCode.
    m_savedDeviceBaudCode = u8(ParamOffset::COM1_bps_TELV);
}

void PParam::setRunDuration(qint32 seconds)
{
    setI32(ParamOffset::runDuration, seconds);
}

void PParam::setOutputDataFormat(quint8 code)
{
    setU8(ParamOffset::outputDataFormat, code);
}

void PParam::setRequestMode(quint8 mode)
{
    setU8(ParamOffset::outputMode, mode);
}

void PParam::setDataRate(quint16 hz)
{
    setU16(ParamOffset::f_out, hz);
}

void PParam::setDefaultPortBaudCode()
{
    // Code 7 is the explicit form of the default that isBaudRateMismatch() also reads into a
    // stored 0.
    setU8(ParamOffset::portBaudCode, 7);
}

// --- program type and queries ------------------------------------------------------------------

void PParam::setProgramType(int type)
{
    // Only the low byte is kept, as the field has one byte: 256 is stored as 0.
    const quint8 code = quint8(type & 0xFF);
    setU8(ParamOffset::programType, code);

    // Type 0 takes the formats and the default of the INS edition; 117 and unknown types
    // keep whatever format is set.
    const ProgramTypeInfo *info = findProgramType(code == 0 ? int(ptINS) : int(code));
    // A format the new type allows is kept; only one it does not allow gives way to the type's
    // default.
    if (info && !info->allowsAll && !info->allows(outputDataFormat()))
        setOutputDataFormat(quint8(info->defaultFormat));

    // Looked up again with the code itself, without the INS substitute used for formats. A type
    // that is not found gets 0, 0, 0.
    const ProgramTypeInfo *colour = findProgramType(code);
    for (int i = 0; i < 3; ++i)
        setU8(ParamOffset::interfaceColour + i, colour ? colour->colour[i] : 0);
}

quint8 PParam::programType() const
{
    const quint8 code = u8(ParamOffset::programType);
    // An unknown code reads as 0 while the image keeps the stored byte. programTypeText() looks at
    // that byte directly, so it can still say "Unknown".
    return findProgramType(code) ? code : quint8(0);
}

QString PParam::programTypeText() const
{
    const ProgramTypeInfo *info = findProgramType(u8(ParamOffset::programType));
    return info ? tr(info->text, "ProgramType") : tr("Unknown", "ProgramType");
}

bool PParam::hasWaveData() const
{
    return isWaveDataFormat(outputDataFormat());
}

QString PParam::deviceName() const
{
    const QString idn = text(ParamOffset::IDN, 8);
    // The IDN field wins; it counts as empty when its first byte is zero, and then the name from
    // the settings part of the block is used.
    return idn.isEmpty() ? text(ParamOffset::Device_Name, 8) : idn;
}

bool PParam::isQuellMDevice() const
{
    return u8(ParamOffset::DeviceType) == 5;
}

bool PParam::isNotVgNorQuellMDevice() const
{
    const quint8 t = u8(ParamOffset::DeviceType);
    return t != 2 && t != 5;
}

bool PParam::isExtInfoEnabled() const
{
    return u8(ParamOffset::ext_info) == 1;
}

bool PParam::isHssResEnabled() const
{
    return u8(ParamOffset::HSS_res) == 1;
}

bool PParam::isBaudRateMismatch() const
{
    // Over TCP the serial speed plays no part, so codes that differ are not a mismatch.
    if (u8(ParamOffset::useTcp) != 0)
        return false;
    // Code 0 is the device's and the program's default, 115200 baud.
    auto normal = [](quint8 c) { return c == 0 ? quint8(7) : c; };
    // Both sides are brought to one form first: 0 against 7 is a match, 0 against 5 is not.
    return normal(u8(ParamOffset::COM1_bps_TELV)) != normal(u8(ParamOffset::portBaudCode));
}

int PParam::firstSearchBaudCode() const
{
    return programType() == ptIMU ? 2 : 1;
}

int PParam::lastSearchBaudCode() const
{
    const quint8 t = programType();
    // Together with firstSearchBaudCode() this gives codes 2..15 for the IMU type, 1..15 for TELV
    // and 1..9 for the others.
    return (t == ptTELV || t == ptIMU) ? 15 : 9;
}

quint8 PParam::vapkPacketCode() const
{
    const quint8 c = u8(ParamOffset::vapkPacketCode);
    // A stored code outside the valid range is moved to the nearer end in the result; the image is
    // not corrected.
    return qBound(kTelvFirstPacketCode, c, kTelvLastPacketCode);
}

PPressureAltimeter *PParam::createPressureAltimeter()
{
    switch (pressureSensorType()) {
    case 1: return new BMP_180(this);
    case 2: return new BMP_280(this);
    default: return new AbsentPressureAltimeter(this);
    }
}

bool PParam::hasPressureSensor() const
{
    return pressureSensorType() != 0;
}

int PParam::pressureSensorType() const
{
    const quint8 t = u8(ParamOffset::deviceInfo + DeviceInfoOffset::pressureSensorType);
    // Codes other than 1 and 2 count as no sensor: a stored 3 gives 0, which keeps
    // hasPressureSensor() and createPressureAltimeter() in agreement.
    return (t == 1 || t == 2) ? t : 0;
}
