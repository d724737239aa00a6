#ifndef PPARAM_H
#define PPARAM_H

#include "params/p_deviceinfotexts.h"
#include "params/paramfields.h"
#include "params/paramrecords.h"
#include "params/programtypes.h"
#include "params/pwmmcalculator.h"
#include "support/pmatrix.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <type_traits>

// The parameter record: a device's parameter block with the program's own settings beside
// it, the values derived from them, and the ".prm" and ".flash" files.
//
// The image is public: callers read and write fields in place by offset (ParamOffset and the
// field tables). Writing a field in place recomputes nothing; the derived matrices follow the
// image only through setDeviceBlock, the loaders and the matrix setters.
class PPressureAltimeter;

class PParam : public QObject
{
    Q_OBJECT

public:
    explicit PParam(QObject *parent = nullptr);

    // --- the image ---------------------------------------------------------------------
    P_ParamImage image;

    // --- derived matrices, in their fixed order and shapes --------------------------------
    PMatrix gyroBias;          // 3x1  Uw00
    PMatrix accelBias;         // 3x1  Ua00
    PMatrix magBias;           // 3x1  Um00
    PMatrix gyroUnitScale;     // 3x1  (pi/180) / N_c(i,i)
    PMatrix accelUnitScale;    // 3x1  9.8106 / Q_c(i,i)
    PMatrix magUnitScale;      // 3x1  1 / H_c(i,i)
    PMatrix gyroMisalignment;  // 3x3  inverse(N_c) x diag(N_c)
    PMatrix accelMisalignment; // 3x3
    PMatrix magMisalignment;   // 3x3
    PMatrix gyroGDrift;        // 3x3  inverse(N_c) x B_c x (pi/180)/9.8106
    PMatrix gyroLinearBias;    // 2x3  ga1
    PMatrix gyroLinearScale;   // 2x3  ga2
    PMatrix gyroPolyBias;      // 2x3  gpoly1
    PMatrix gyroPolyScale;     // 2x3  gpoly2
    PMatrix accelLinearBias;   // 2x3  aa1
    PMatrix accelLinearScale;  // 2x3  aa2
    PMatrix accelPolyBias;     // 2x3  apoly1
    PMatrix accelPolyScale;    // 2x3  apoly2
    PMatrix magLinearBias;     // 2x3  ma1
    PMatrix magLinearScale;    // 2x3  ma2
    PMatrix magPolyBias;       // 2x3  mpoly1
    PMatrix magPolyScale;      // 2x3  mpoly2
    PMatrix gyroBiasAtTemp;    // 3x1  working storage of the raw-code calibration
    PMatrix accelBiasAtTemp;   // 3x1  working storage
    PMatrix magBiasAtTemp;     // 3x1  working storage
    PMatrix hardIron;          // 3x1  hard-iron vector of the selected soft-iron set
    PMatrix gyroMatrixAtTemp;  // 3x3  working storage
    PMatrix accelMatrixAtTemp; // 3x3  working storage
    PMatrix magMatrixAtTemp;   // 3x3  working storage
    PMatrix softIron;          // 3x3  soft-iron matrix of the selected set
    PMatrix alignment;         // 3x3  rotation of the alignment angles
    PMatrix earthRate;         // 3x1  Earth rate at the block's latitude

    bool softIronActive = false;
    double magneticFieldT = 0.0;
    double magneticFieldH = 0.0;
    double magneticFieldZ = 0.0;

    // --- typed access by image offset ----------------------------------------------------
    // An access that does not lie wholly inside the image reads 0 and writes nothing.
    template <typename T> T value(int offset) const;
    template <typename T> void setValue(int offset, T v);

    quint8 u8(int offset) const { return value<quint8>(offset); }
    qint8 i8(int offset) const { return value<qint8>(offset); }
    quint16 u16(int offset) const { return value<quint16>(offset); }
    qint16 i16(int offset) const { return value<qint16>(offset); }
    quint32 u32(int offset) const { return value<quint32>(offset); }
    qint32 i32(int offset) const { return value<qint32>(offset); }
    float f32(int offset) const { return value<float>(offset); }
    double f64(int offset) const { return value<double>(offset); }
    void setU8(int offset, quint8 v) { setValue(offset, v); }
    void setI8(int offset, qint8 v) { setValue(offset, v); }
    void setU16(int offset, quint16 v) { setValue(offset, v); }
    void setI16(int offset, qint16 v) { setValue(offset, v); }
    void setU32(int offset, quint32 v) { setValue(offset, v); }
    void setI32(int offset, qint32 v) { setValue(offset, v); }
    void setF32(int offset, float v) { setValue(offset, v); }
    void setF64(int offset, double v) { setValue(offset, v); }

    // Raw bytes of a range (empty when the range leaves the image).
    QByteArray bytes(int offset, int length) const;
    void setBytes(int offset, const QByteArray &data);
    // 8-bit text: the characters up to the first NUL, at most length.
    QString text(int offset, int length) const;
    // Stores at most length bytes of Latin-1 text and fills the rest of the field with NUL.
    void setText(int offset, int length, const QString &text);
    // Element i of a 3x3, 2x3 or 3x1 float field stored row by row.
    PMatrix floatMatrix(int offset, int rows, int cols) const;
    void setFloatMatrix(int offset, const PMatrix &m);

    // --- access through the field tables ------------------------------------------------
    // Element of a numeric field as stored (not scaled); 0 for text and byte fields.
    double fieldValue(const ParamField &field, int element = 0) const;
    // The same multiplied by the field's scale, where it has one.
    double scaledFieldValue(const ParamField &field, int element = 0) const;
    // Stores a stored-unit value; integers are rounded to the nearest and clamped to their type.
    void setFieldValue(const ParamField &field, int element, double value);
    static const ParamField *blockField(const char *name);
    static const ParamField *programField(const char *name);

    // --- state ---------------------------------------------------------------------------
    void clear();
    void notifyChanged();

    P_DeviceBlock deviceBlock() const { return image.block; }
    void setDeviceBlock(const P_DeviceBlock &block);
    P_DeviceInfo deviceInfo() const;
    void setDeviceInfo(const P_DeviceInfo &info);
    // Stores the 40-byte firmware version text (shorter data is filled with NUL).
    void setFirmwareVersion(const QByteArray &text);

    // --- sub-blocks, device information and firmware version as texts ---------------------
    // Write the sub-block's fields into the block in place; nothing derived is recomputed and
    // no change is signalled.
    void setParamBlock(const P_ParamBlock &block);
    void setParamBlockShort(const P_ParamBlockShort &block);
    // The sub-block's fields as "label = value" lines, in the form of the program type's
    // sub-block (short for the Solvane edition, long for every other).
    QStringList paramBlockSummaryLines() const;
    QStringList firmwareVersionLines() const;
    static void fillDeviceInfoTexts(const P_DeviceInfo &info, P_DeviceInfoTexts &texts);
    P_DeviceInfoTexts deviceInfoTexts() const;
    QStringList deviceInfoLines() const;

    // --- report files ------------------------------------------------------------------------
    // The lines of the test report (".amd") and of the address dump (".hdr"), made from the
    // record without changing it.
    QStringList testReportLines() const;
    QStringList addressDumpLines() const;
    // Each line followed by a line end, written whole or not at all: false when the file
    // cannot be written completely (the folder is not created), with *error, when given,
    // naming the file and the reason.
    bool saveTestReport(const QString &fileName, QString *error = nullptr) const;
    bool saveAddressDump(const QString &fileName, QString *error = nullptr) const;
    // Reads a test report of the full layout back into the record: cleared once the file is
    // open, then filled line by line. True only when every expected line was found and every
    // value fits its field; then the calibration matrices are set again with their derived
    // parameters. False leaves the record partly filled (or untouched when the file cannot be
    // opened): the caller discards it. On false *error, when given, says why: the file, or the
    // line and what is wrong with it.
    bool loadTestReport(const QString &fileName, QString *error = nullptr);

    // --- files ---------------------------------------------------------------------------
    // A whole image (3072 bytes) or a device block alone (2048 bytes). False leaves the record
    // as it was; *error, when given, then says why, naming the file: what it is instead of a
    // plain file, how many bytes it holds against the sizes that load, or the system's word for
    // an open or a read that failed.
    bool load(const QString &fileName, bool deviceOnly = false, QString *error = nullptr);
    bool loadFlash(const QString &fileName);
    bool save(const QString &fileName, QString *error = nullptr) const;

    // --- temporary overrides and setters ----------------------------------------------------
    void saveRunDuration();
    void restoreRunDuration();
    void saveOutputDataFormat();
    void restoreOutputDataFormat();
    void saveRequestMode();
    void restoreRequestMode();
    void saveDeviceType();
    bool isDeviceTypeChanged() const;
    void saveDeviceBaudRate();
    quint8 savedDeviceType() const { return m_savedDeviceType; }
    qint32 savedRunDuration() const { return m_savedRunDuration; }
    int savedOutputDataFormat() const { return m_savedOutputDataFormat; }
    int savedRequestMode() const { return m_savedRequestMode; }
    quint8 savedDeviceBaudCode() const { return m_savedDeviceBaudCode; }

    void setRunDuration(qint32 seconds);
    void setOutputDataFormat(quint8 code);
    void setRequestMode(quint8 mode);
    void setDataRate(quint16 hz);
    void setDefaultPortBaudCode();

    // --- program type and the program area's queries ----------------------------------------
    void setProgramType(int type);
    quint8 programType() const;
    QString programTypeText() const;
    quint8 outputDataFormat() const { return u8(ParamOffset::outputDataFormat); }

    static bool isWaveOptionFormat(int code);
    bool isWaveDataFormat(int code) const;
    bool hasWaveData() const;
    // Answered by the format table (decoding/pparam_outputformat.cpp).
    bool isThirdPartyOrUddFormat() const;
    bool isNotThirdPartyOrUddFormat() const { return !isThirdPartyOrUddFormat(); }
    bool isSpanRawImuFormat() const;

    QString deviceName() const;
    bool isQuellMDevice() const;
    bool isNotVgNorQuellMDevice() const;
    bool isExtInfoEnabled() const;
    bool isHssResEnabled() const;

    bool isBaudRateMismatch() const;
    int firstSearchBaudCode() const;
    int lastSearchBaudCode() const;
    quint8 vapkPacketCode() const;

    // A new altimeter for the device information's pressure sensor type, owned by the caller:
    // 1 BMP_180, 2 BMP_280, anything else AbsentPressureAltimeter.
    PPressureAltimeter *createPressureAltimeter();
    bool hasPressureSensor() const;
    int pressureSensorType() const;

    // --- code tables -------------------------------------------------------------------------
    static int baudRate(int code);
    static QString baudText(int code);
    static quint8 baudCode(const QString &text);
    QStringList baudRateTexts() const;

    static int packageSize(int code);
    static int payloadSize(int code);
    int packageSize() const { return packageSize(outputDataFormat()); }
    int payloadSize() const { return payloadSize(outputDataFormat()); }
    static int maxDataRate(int baud, int packageLength);
    int maxDataRate(int baud) const { return maxDataRate(baud, packageSize()); }
    // Bits on the serial line for one byte of a package, as the data-rate limit counts them.
    static double bitsPerByte() { return 11.0; }

    static QString pressureSensorTypeText(int code);
    static quint8 pressureSensorTypeCode(const QString &text);
    static QString baroEnabledText(int code);
    static quint8 baroEnabledCode(const QString &text);
    static QString externalSensorText(int code);
    static quint8 externalSensorCode(const QString &text);
    static QString sensorsOutputAxesText(int code);
    static quint8 sensorsOutputAxesCode(const QString &text);
    static QString sensorsOutputVarText(int code);
    static quint8 sensorsOutputVarCode(const QString &text);
    static QString algorithmTypeText(int code);
    static quint8 algorithmTypeCode(const QString &text);
    static QString correctionTypeText(int code);
    static quint16 correctionTypeCode(const QString &text);
    static QString estimatorText(int code);
    static quint8 estimatorCode(const QString &text);
    static QString mdecModeText(int code);
    static quint8 mdecModeCode(const QString &text);
    static QString gnssReceiverStateText(int code);
    static quint8 gnssReceiverStateCode(const QString &text);
    static QString headingMisalignmentEstimationText(int code);
    static quint8 headingMisalignmentEstimationCode(const QString &text);
    static QString magAutocalibrationText(int code);
    static quint8 magAutocalibrationCode(const QString &text);
    static QString gyroScaleEstimationText(int code);
    static quint8 gyroScaleEstimationCode(const QString &text);
    static QString deviceTypeText(int code);
    static quint8 deviceTypeCode(const QString &text);
    static QString imuTypeText(int code);

    QString pressureSensorTypeText() const;
    QString baroEnabledText() const;
    QString externalSensorText() const;
    QString sensorsOutputAxesText() const;
    QString sensorsOutputVarText() const;
    QString imuTypeText() const;

    // --- derived values -------------------------------------------------------------------
    void updateMatrices();
    void selectSoftIronSet(int set);
    void updateMagneticField();
    // The geomagnetic model's field at the block's site on a date.
    PWmmCalculator::Field magneticFieldOn(const QDate &date) const;
    void updateDataScales();

    // The three scale matrices of the program area and what the block derives from each.
    enum class ScaleMatrix { Gyro, Accel, Mag };
    // Why a matrix cannot be one of them: the block would get a division by a zero of its
    // diagonal, the inverse of a matrix that has none, or a value no float holds, and a device
    // sent such a value computes with it.
    enum class ScaleMatrixFault { None, NotThreeByThree, NotFinite, ZeroOnDiagonal, Singular, DerivedOutOfRange };
    ScaleMatrixFault scaleMatrixFault(ScaleMatrix kind, const PMatrix &m) const;
    // Each sets its matrix and the block's values derived from it (the gyro's also from B_c as
    // stored); a matrix with a fault is refused (false) and nothing of the record changes.
    bool setGyroMatrix(const PMatrix &m);
    bool setAccelMatrix(const PMatrix &m);
    bool setMagMatrix(const PMatrix &m);

signals:
    void changed();

private:
    static bool inImage(int offset, int length) { return offset >= 0 && length >= 0 && offset <= kParamImageSize - length; }
    // double -> float as IEEE does it: beyond the float range gives an infinity.
    static float toFloat(double v);
    void deriveScaleMatrices();
    struct ScaleMatrixValues;
    ScaleMatrixFault deriveFromScaleMatrix(ScaleMatrix kind, const PMatrix &m, ScaleMatrixValues *out) const;
    bool setScaleMatrix(ScaleMatrix kind, const PMatrix &m);
    void updateAlignment();
    void updateEarthRate();

    quint8 m_savedDeviceType = 255;
    qint32 m_savedRunDuration = 0;
    int m_savedOutputDataFormat = 255;
    int m_savedRequestMode = 0;
    quint8 m_savedDeviceBaudCode = 0;
};

template <typename T> T PParam::value(int offset) const
{
    static_assert(std::is_arithmetic<T>::value, "a field is a number");
    if (!inImage(offset, int(sizeof(T))))
        return T();
    const quint8 *p = image.data() + offset;
    if constexpr (std::is_floating_point<T>::value) {
        using Bits = typename std::conditional<sizeof(T) == 4, quint32, quint64>::type;
        const Bits bits = qFromLittleEndian<Bits>(p);
        T v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    } else {
        return qFromLittleEndian<T>(p);
    }
}

template <typename T> void PParam::setValue(int offset, T v)
{
    static_assert(std::is_arithmetic<T>::value, "a field is a number");
    if (!inImage(offset, int(sizeof(T))))
        return;
    quint8 *p = image.data() + offset;
    if constexpr (std::is_floating_point<T>::value) {
        using Bits = typename std::conditional<sizeof(T) == 4, quint32, quint64>::type;
        Bits bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<Bits>(bits, p);
    } else {
        qToLittleEndian<T>(v, p);
    }
}

#endif // PPARAM_H
