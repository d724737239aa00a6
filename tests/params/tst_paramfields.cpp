/*
 * Checks a parameter image of 3072 bytes, and the tables that describe its fields, against
 * offsets, types and scales written out by hand. Layout tests walk or search the tables for the
 * device block, the program area and the device information record, while access tests push bytes
 * and values through PParam. The data-driven tests take their rows from a slot with the same name
 * plus _data, and each row runs on freshly built local objects, so the order of tests does not
 * matter. The byte copy relies on what the coverage test proves, that no byte of the device block
 * lacks an owner.
 */
#include <QtTest>

#include "params/paramfields.h"
#include "params/pparam.h"

#include <cstring>

// Needed so that the enum can travel through QVariant-like storage as a test column in addColumn
// and QFETCH.
Q_DECLARE_METATYPE(FieldType)

namespace {

enum class Table { Block, Program, DeviceInfo };

// Returns the table by value. Callers keep pointers from find and at after that temporary is gone,
// so the rows themselves must outlive the table object.
ParamFieldTable tableOf(Table t)
{
    switch (t) {
    case Table::Block: return deviceBlockFields();
    case Table::Program: return programAreaFields();
    case Table::DeviceInfo: return deviceInfoFields();
    }
    // Reached only for a value outside the enumerators; it gives the function a result on that
    // path too.
    return deviceBlockFields();
}

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(Table)

class TstParamFields : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: a slot ending in _data runs first and fills the rows, then its
    // partner runs once per row. Renaming one of a pair breaks the link, and QFETCH then finds no
    // data.
    void coverage_data();
    void coverage();
    void rows_data();
    void rows();
    void namedOffsets_data();
    void namedOffsets();
    void fieldByFieldCopy();
    void littleEndianAccess_data();
    void littleEndianAccess();
    void accessOutsideImage();
    void textFields_data();
    void textFields();
    void setFieldValueClamps_data();
    void setFieldValueClamps();
};

void TstParamFields::coverage_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Both limits are inclusive. The program area continues the block's numbering, 2048 to 3071
    // for 1024 bytes, while the device information counts from its own start, 0 to 165 for 166
    // bytes.
    QTest::newRow("device block") << Table::Block << 0 << 2047;
    QTest::newRow("program area") << Table::Program << 2048 << 3071;
    QTest::newRow("device information") << Table::DeviceInfo << 0 << 165;
}

void TstParamFields::coverage()
{
    QFETCH(Table, table);
    QFETCH(int, first);
    QFETCH(int, last);

    // Every byte belongs to exactly one row, rows follow each other without a gap.
    QVector<int> owners(last + 1, 0);
    // The start that the next row must have. A row at 22 with nine 4-byte floats ends at 57, so
    // the following one has to begin at 58; a gap or an overlap fails at the first row concerned.
    int expectedStart = first;
    for (const ParamField &f : tableOf(table)) {
        QVERIFY2(f.count > 0, f.name);
        QCOMPARE(int(f.offset), expectedStart);
        for (int b = f.offset; b <= f.lastByte(); ++b) {
            // Must come before the increment, since owners has last + 1 entries and a row running
            // past the end would write outside it. QVERIFY2 leaves the function on failure.
            QVERIFY2(b <= last, f.name);
            ++owners[b];
        }
        // Zero columns means the field has no matrix shape and would be a division by zero here.
        // Otherwise the elements must fill whole lines, as 6 elements in 3 columns give 2.
        if (f.cols)
            QCOMPARE(f.count % f.cols, 0);
        expectedStart = f.lastByte() + 1;
    }
    // Catches a table that stops early. An empty one leaves expectedStart at first and fails here
    // as well.
    QCOMPARE(expectedStart, last + 1);
    // Starts at first because, for the program area, the entries of owners below 2048 stay zero.
    for (int b = first; b <= last; ++b)
        QVERIFY2(owners[b] == 1, qPrintable(QString::number(b)));
}

void TstParamFields::rows_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("cols");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("flags");

    // The expected values are spelled out as numbers rather than taken from ParamOffset, so a
    // wrong constant cannot confirm itself. A scale of 0.0 is what the table holds for a field
    // without one.
    QTest::newRow("f_out") << Table::Block << "f_out" << 18 << FieldType::U16 << 1 << 0 << 0.0 << 0;
    QTest::newRow("R_cp matrix") << Table::Block << "R_cp" << 22 << FieldType::F32 << 9 << 3 << 0.0 << 0;
    QTest::newRow("ga1 2x3") << Table::Block << "ga1" << 310 << FieldType::F32 << 6 << 3 << 0.0 << 0;
    QTest::newRow("T_Nominal_1_8") << Table::Block << "T_Nominal_1_8" << 482 << FieldType::I16 << 8 << 0 << 0.0 << 0;
    QTest::newRow("Device_Name") << Table::Block << "Device_Name" << 610 << FieldType::Char << 8 << 0 << 0.0 << 0;
    QTest::newRow("ClbInclinationThreshold 16 bit")
        << Table::Block << "ClbInclinationThreshold" << 684 << FieldType::U16 << 1 << 0 << 0.01 << 0;
    QTest::newRow("Reserved1") << Table::Block << "Reserved1" << 721 << FieldType::Bytes << 1 << 0 << 0.0
                               << int(FieldFlag::Reserved);
    QTest::newRow("ro scaled vector") << Table::Block << "ro" << 733 << FieldType::I16 << 3 << 0 << 0.01 << 0;
    // The lookup by name must give the row at 1022, even if other rows carry the same name.
    QTest::newRow("first Reserved_IMU_P is a float")
        << Table::Block << "Reserved_IMU_P" << 1022 << FieldType::F32 << 1 << 0 << 0.0 << int(FieldFlag::Reserved);
    QTest::newRow("Gyro_cut3 float") << Table::Block << "Gyro_cut3" << 1325 << FieldType::F32 << 1 << 0 << 0.0 << 0;
    QTest::newRow("Sa_rtk") << Table::Block << "Sa_rtk" << 1348 << FieldType::U16 << 1 << 0 << 0.000001 << 0;
    QTest::newRow("AC4 / dig_P1") << Table::Block << "AC4 / dig_P1" << 1595 << FieldType::U16 << 1 << 0 << 0.0 << 0;
    QTest::newRow("QuorvexIntrinsics_1 doubles")
        << Table::Block << "QuorvexIntrinsics_1" << 1928 << FieldType::F64 << 10 << 5 << 0.0 << 0;
    QTest::newRow("Do_H") << Table::Block << "Do_H" << 2016 << FieldType::U16 << 1 << 0 << 0.00000001 << 0;
    QTest::newRow("Extrinsics_1") << Table::Block << "Extrinsics_1" << 2031 << FieldType::I8 << 3 << 0 << 0.01 << 0;
    // Closes the block: 2040 plus 8 characters reaches 2048, where N_c starts the program area.
    QTest::newRow("IDN last") << Table::Block << "IDN" << 2040 << FieldType::Char << 8 << 0 << 0.0 << 0;

    QTest::newRow("N_c") << Table::Program << "N_c" << 2048 << FieldType::F32 << 9 << 3 << 0.0 << 0;
    QTest::newRow("paramDate") << Table::Program << "paramDate" << 2156 << FieldType::F64 << 1 << 0 << 0.0 << 0;
    QTest::newRow("runDuration") << Table::Program << "runDuration" << 2246 << FieldType::I32 << 1 << 0 << 0.0 << 0;
    QTest::newRow("windowY") << Table::Program << "windowY" << 2276 << FieldType::I16 << 1 << 0 << 0.0 << 0;
    // 166 bytes from 2281 to 2446, the same size as the device information table checked in
    // coverage.
    QTest::newRow("deviceInfo") << Table::Program << "deviceInfo" << 2281 << FieldType::Bytes << 166 << 0 << 0.0 << 0;
    QTest::newRow("tcpPort") << Table::Program << "tcpPort" << 2456 << FieldType::U16 << 1 << 0 << 0.0 << 0;

    // Offsets of this table are relative to the start of the record, not to the image.
    QTest::newRow("info week") << Table::DeviceInfo << "gpsWeek" << 162 << FieldType::U16 << 1 << 0 << 0.0 << 0;
    QTest::newRow("info IMU firmware") << Table::DeviceInfo << "imuFirmwareVersion" << 58 << FieldType::Char << 40
                                       << 0 << 0.0 << 0;
}

void TstParamFields::rows()
{
    QFETCH(Table, table);
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(FieldType, type);
    QFETCH(int, count);
    QFETCH(int, cols);
    QFETCH(double, scale);
    QFETCH(int, flags);

    const ParamField *f = tableOf(table).find(name.toLatin1().constData());
    // Stops the test on an unknown name, before the pointer is used below.
    QVERIFY(f);
    QCOMPARE(int(f->offset), offset);
    QCOMPARE(f->type, type);
    QCOMPARE(int(f->count), count);
    QCOMPARE(int(f->cols), cols);
    // QCOMPARE on doubles allows a tiny relative error, so scales as small as 0.00000001 are still
    // told apart from zero and from each other.
    QCOMPARE(f->scale, scale);
    QCOMPARE(int(f->flags), flags);
    // Compares addresses, not contents: searching by name and by offset must lead to the same row
    // object, though tableOf is called twice.
    QCOMPARE(tableOf(table).at(offset), f);
}

void TstParamFields::namedOffsets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
// One token supplies both the text to look up and the constant, so the two cannot drift apart. A
// name missing from ParamOffset stops the build, a wrong value fails at run time.
#define ROW(n) QTest::newRow(#n) << QString(#n) << int(ParamOffset::n)
    ROW(cor_A); ROW(cor_H); ROW(f_out); ROW(t_ia); ROW(R_cp); ROW(P_c); ROW(Uw00); ROW(K_cp); ROW(Ua00);
    ROW(M_cp); ROW(Um00); ROW(Latitude); ROW(T_est); ROW(B_c); ROW(ga1); ROW(ga2); ROW(aa1); ROW(aa2);
    ROW(ma1); ROW(ma2); ROW(K_cm0); ROW(R_cm0); ROW(M_cm0); ROW(Tm_c); ROW(Hm0); ROW(Mdec); ROW(Longitude);
    ROW(Altitude); ROW(AlAngles); ROW(Mdec_date); ROW(Device_Name); ROW(DeviceType); ROW(Estimator);
    ROW(sensorsSet); ROW(W_type); ROW(gpoly1); ROW(gpoly2); ROW(apoly1); ROW(apoly2); ROW(mpoly1);
    ROW(mpoly2); ROW(COM1_bps); ROW(COM1_bps_TELV); ROW(Mdec_AUTO); ROW(Algorithm_type);
    ROW(InitAlign_block_type); ROW(Stop_on_failure); ROW(Sensors_output_axes); ROW(Sensors_output_var);
    ROW(IMU_type); ROW(Mag_auto_clb); ROW(estimate_gyro_scale); ROW(mb_IMU_Port); ROW(Alpha_K_est);
    ROW(HSS_res); ROW(dig_P9); ROW(dig_P10); ROW(Hs_wave); ROW(ext_info); ROW(h_bar_mode);
    ROW(baro_enabled); ROW(GNSS_enabled); ROW(InitClbType); ROW(Tm_c_OptoKRY); ROW(Hm0_OptoKRY);
    ROW(Tm_c_2D2T); ROW(Hm0_2D2T); ROW(Tm_c_Z); ROW(Hm0_Z); ROW(Tm_c_AC); ROW(Hm0_AC); ROW(IDN);
    ROW(N_c); ROW(Q_c); ROW(H_c); ROW(paramDate); ROW(firmwareVersion); ROW(outputDataFormat);
    ROW(programType); ROW(portName); ROW(runDuration); ROW(averageData); ROW(outputMode);
    ROW(gyroDataScale); ROW(accelDataScale); ROW(magDataScale); ROW(interfaceColour); ROW(allowDataSaving);
    ROW(writeData); ROW(windowMaximized); ROW(windowWidth); ROW(windowHeight); ROW(windowX); ROW(windowY);
    ROW(allowAutoStart); ROW(enableDebugLog); ROW(deviceInfo); ROW(allowCreateSeparateRunFolder);
    ROW(portBaudCode); ROW(flashWritingExtTimeout); ROW(vapkPacketCode); ROW(useTcp); ROW(ipAddress);
    ROW(tcpPort);
#undef ROW
    // Written out because a name with spaces and a slash is no identifier and cannot go through
    // ROW.
    QTest::newRow("AC1 / dig_T1") << QString("AC1 / dig_T1") << int(ParamOffset::AC1_dig_T1);
}

void TstParamFields::namedOffsets()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    const QByteArray n = name.toLatin1();
    // The offset picks the table: IDN at 2040 is looked up in the block, N_c at 2048 in the
    // program area.
    const ParamField *f = offset < kDeviceBlockSize ? deviceBlockFields().find(n.constData())
                                                    : programAreaFields().find(n.constData());
    QVERIFY(f);
    QCOMPARE(int(f->offset), offset);
}

// A block filled field by field through the table from a source record and read back byte by
// byte equals the source: every type and size of the table encodes and decodes its bytes.
void TstParamFields::fieldByFieldCopy()
{
    PParam source;
    quint32 seed = 12345;
    // A fixed seed makes a failure repeatable. The product wraps modulo 2^32, which is defined for
    // unsigned values, and the byte comes from bits 16 to 23 because the low bits of such a
    // generator repeat after short cycles.
    auto next = [&seed]() { seed = seed * 1103515245u + 12345u; return quint8(seed >> 16); };
    for (int i = 0; i < kParamImageSize; ++i)
        source.image.data()[i] = next();
    // Floats and doubles get ordinary values: a NaN's payload need not survive a widening.
    for (const ParamField &f : deviceBlockFields()) {
        for (int e = 0; e < f.count; ++e) {
            // Runs after the random fill, as it overwrites part of it. Floats range from -16.0 to
            // 15.875 in steps of 1/8, which a float holds exactly.
            if (f.type == FieldType::F32)
                source.setF32(f.offset + 4 * e, float(next()) / 8.0f - 16.0f);
            else if (f.type == FieldType::F64)
                source.setF64(f.offset + 8 * e, double(next()) * 1.25e-3 - 0.1);
        }
    }

    PParam copy;
    for (const ParamField &f : deviceBlockFields()) {
        // Raw bytes and characters move as one piece, because the numeric path below handles
        // single elements.
        if (f.type == FieldType::Bytes || f.type == FieldType::Char) {
            copy.setBytes(f.offset, source.bytes(f.offset, f.byteSize()));
            continue;
        }
        for (int e = 0; e < f.count; ++e)
            copy.setFieldValue(f, e, source.fieldValue(f, e));
    }
    // Limited to the device block, since the loop above leaves the program area of copy unfilled.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(copy.image.data()), kDeviceBlockSize),
             QByteArray(reinterpret_cast<const char *>(source.image.data()), kDeviceBlockSize));
}

void TstParamFields::littleEndianAccess_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<double>("value");
    // The hex strings list bytes in memory order, lowest first: 34 12 reads as 0x1234, and 00 80
    // as 0x8000, which is -32768 when signed. Odd offsets such as 1351 and 1325 check that access
    // does not depend on alignment.
    QTest::newRow("uint16 f_out") << 18 << QByteArray::fromHex("3412") << FieldType::U16 << double(0x1234);
    QTest::newRow("int16 minus one") << 10 << QByteArray::fromHex("ffff") << FieldType::I16 << -1.0;
    QTest::newRow("int16 lowest") << 10 << QByteArray::fromHex("0080") << FieldType::I16 << -32768.0;
    QTest::newRow("uint32 at odd offset") << 1351 << QByteArray::fromHex("78563412") << FieldType::U32
                                          << double(0x12345678);
    QTest::newRow("int32 run duration") << 2246 << QByteArray::fromHex("feffffff") << FieldType::I32 << -2.0;
    QTest::newRow("float one") << 218 << QByteArray::fromHex("0000803f") << FieldType::F32 << 1.0;
    QTest::newRow("float minus 2.5 at odd offset") << 1325 << QByteArray::fromHex("000020c0") << FieldType::F32
                                                   << -2.5;
    QTest::newRow("double 1.5") << 2156 << QByteArray::fromHex("000000000000f83f") << FieldType::F64 << 1.5;
    QTest::newRow("int8") << 1912 << QByteArray::fromHex("9c") << FieldType::I8 << -100.0;
}

void TstParamFields::littleEndianAccess()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(FieldType, type);
    QFETCH(double, value);

    PParam p;
    p.setBytes(offset, bytes);
    // A double holds any 32-bit integer exactly, so one variable serves all the types here.
    double read = 0;
    switch (type) {
    case FieldType::U16: read = p.u16(offset); break;
    case FieldType::I16: read = p.i16(offset); break;
    case FieldType::U32: read = p.u32(offset); break;
    case FieldType::I32: read = p.i32(offset); break;
    case FieldType::F32: read = p.f32(offset); break;
    case FieldType::F64: read = p.f64(offset); break;
    case FieldType::I8: read = p.i8(offset); break;
    // QFAIL returns at once, so a row with an unhandled type cannot pass by comparing the initial
    // zero.
    default: QFAIL("type not in the cases");
    }
    QCOMPARE(read, value);

    // Writing the value back through the typed setter gives the same bytes.
    PParam q;
    // Uses a second image, so bytes already placed in the first cannot hide a setter that writes
    // nothing.
    switch (type) {
    case FieldType::U16: q.setU16(offset, quint16(value)); break;
    case FieldType::I16: q.setI16(offset, qint16(value)); break;
    case FieldType::U32: q.setU32(offset, quint32(value)); break;
    case FieldType::I32: q.setI32(offset, qint32(value)); break;
    case FieldType::F32: q.setF32(offset, float(value)); break;
    case FieldType::F64: q.setF64(offset, value); break;
    case FieldType::I8: q.setI8(offset, qint8(value)); break;
    default: break;
    }
    QCOMPARE(q.bytes(offset, bytes.size()), bytes);
}

void TstParamFields::accessOutsideImage()
{
    PParam p;
    // A non-zero fill makes a refused read, which gives 0, differ from a read of real or partial
    // content.
    std::memset(p.image.data(), 0x5A, kParamImageSize);
    const QByteArray before(reinterpret_cast<const char *>(p.image.data()), kParamImageSize);
    // Four bytes from 3069 would end at 3072, one past the last byte; from 3068 they just fit. A
    // read that only partly fits gives zero, not the bytes that exist.
    QCOMPARE(p.u32(3069), 0u);
    QCOMPARE(p.u8(-1), quint8(0));
    QCOMPARE(p.f64(3065), 0.0);
    QCOMPARE(p.u32(3068), 0x5A5A5A5Au);
    // Most of these writes overlap the image in part: the text at 3070 would have room for two
    // characters, the bytes at 3071 for one. They must be dropped whole, not cut to fit.
    p.setU32(3069, 0xFFFFFFFF);
    p.setU16(-1, 0xFFFF);
    p.setF64(3072, 1.0);
    p.setText(3070, 8, QStringLiteral("ABCDEFGH"));
    p.setBytes(3071, QByteArray("xy"));
    QVERIFY(p.bytes(3071, 2).isEmpty());
    QVERIFY(p.text(-5, 8).isEmpty());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.image.data()), kParamImageSize), before);
}

void TstParamFields::textFields_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("eight characters, no NUL") << QByteArray("ABCDEFGH") << "ABCDEFGH";
    // The length is passed because construction from a plain literal would stop at the embedded
    // NUL.
    QTest::newRow("ended by NUL") << QByteArray("AB\0DEFGH", 8) << "AB";
    QTest::newRow("all NUL") << QByteArray(8, '\0') << "";
    // Byte e9 must become one character, as in Latin-1, giving a text of length 3.
    QTest::newRow("8-bit character") << QByteArray("\xe9t\xe9\0\0\0\0\0", 8) << QString::fromLatin1("\xe9t\xe9");
}

void TstParamFields::textFields()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    PParam p;
    // The byte after Device_Name is not part of the text even when the field has no NUL.
    p.setU8(ParamOffset::Device_Name + 8, 'Z');
    p.setBytes(ParamOffset::Device_Name, stored);
    QCOMPARE(p.text(ParamOffset::Device_Name, 8), text);

    PParam q;
    q.setU8(ParamOffset::Device_Name + 8, 'Z');
    // Old content that is not NUL, so leftovers behind a shorter text would show up.
    std::memset(q.image.data() + ParamOffset::Device_Name, 'q', 8);
    q.setText(ParamOffset::Device_Name, 8, text);
    QCOMPARE(q.text(ParamOffset::Device_Name, 8), text);
    // A text of eight characters fills the field without a terminator; a setter that appended one
    // would destroy this neighbour.
    QCOMPARE(q.u8(ParamOffset::Device_Name + 8), quint8('Z'));
    // A shorter text leaves NUL, not the old characters, behind it.
    for (int i = text.size(); i < 8; ++i)
        QCOMPARE(q.u8(ParamOffset::Device_Name + i), quint8(0));
}

void TstParamFields::setFieldValueClamps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("stored");
    // Out-of-range input goes to the nearest limit instead of wrapping: 70000 gives 65535, not
    // 4464, and -3 gives 0, not 65533.
    QTest::newRow("uint16 rounds to nearest") << "f_out" << 199.6 << 200.0;
    QTest::newRow("uint16 above range") << "f_out" << 70000.0 << 65535.0;
    QTest::newRow("uint16 negative") << "f_out" << -3.0 << 0.0;
    QTest::newRow("int16 below range") << "T_Nominal_0" << -40000.0 << -32768.0;
    // NaN compares false with both limits, so clamping by comparison alone does not catch it; the
    // expected result is 0.
    QTest::newRow("uint8 NaN") << "DeviceType" << qQNaN() << 0.0;
    // 55.75 has an exact float form, so the round trip loses nothing.
    QTest::newRow("float as is") << "Latitude" << 55.75 << 55.75;
}

void TstParamFields::setFieldValueClamps()
{
    QFETCH(QString, name);
    QFETCH(double, input);
    QFETCH(double, stored);
    PParam p;
    const ParamField *f = PParam::blockField(name.toLatin1().constData());
    QVERIFY(f);
    p.setFieldValue(*f, 0, input);
    QCOMPARE(p.fieldValue(*f, 0), stored);
}

// Runs without a GUI application object, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstParamFields)
#include "tst_paramfields.moc"
