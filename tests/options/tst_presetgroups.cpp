// The parameter groups the preset dialog merges: their sizes, that they stay inside the
// device block without overlap, and that a merge moves exactly their bytes.

#include "options/presetgroups.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QRandomGenerator>
#include <QtTest>

Q_DECLARE_METATYPE(PresetGroup)

class TstPresetGroups : public QObject
{
    Q_OBJECT

private slots:
    void groups_data();
    void groups();
    void presetByteTravelsWithInsOnly();
};

void TstPresetGroups::groups_data()
{
    QTest::addColumn<PresetGroup>("group");
    QTest::addColumn<int>("size");
    QTest::newRow("AHRS") << PresetGroup::Ahrs << 231;
    QTest::newRow("INS") << PresetGroup::Ins << 309;
    QTest::newRow("accelerometer") << PresetGroup::Accelerometer << 102;
}

void TstPresetGroups::groups()
{
    QFETCH(PresetGroup, group);
    QFETCH(int, size);
    QCOMPARE(presetGroupSize(group), size);

    // Ascending, apart and inside the device block.
    QSet<int> member;
    int previous = -1;
    for (const PresetByteRange &r : presetGroupRanges(group)) {
        QVERIFY(r.first > previous);
        QVERIFY(r.last >= r.first);
        QVERIFY(r.last < 2048);
        previous = r.last;
        for (int b = r.first; b <= r.last; ++b)
            member.insert(b);
    }

    PParam file, record;
    QRandomGenerator rng(7);
    for (int i = 0; i < int(sizeof file.image); ++i) {
        file.setU8(i, quint8(rng.bounded(256)));
        record.setU8(i, quint8(rng.bounded(256)) | 1); // never equal by chance to a zero
    }
    // Make every group byte differ so a missed byte shows.
    for (int b : member)
        if (record.u8(b) == file.u8(b))
            record.setU8(b, quint8(file.u8(b) + 1));
    const QByteArray before = record.bytes(0, int(sizeof record.image));
    copyPresetGroup(group, file, &record);
    for (int i = 0; i < int(sizeof record.image); ++i) {
        if (member.contains(i))
            QVERIFY2(record.u8(i) == file.u8(i), qPrintable(QString("group byte %1 not taken").arg(i)));
        else
            QVERIFY2(record.u8(i) == quint8(before.at(i)), qPrintable(QString("byte %1 changed").arg(i)));
    }
}

void TstPresetGroups::presetByteTravelsWithInsOnly()
{
    const int at = PParam::blockField("Preset_param_var")->offset;
    const auto holds = [at](PresetGroup g) {
        for (const PresetByteRange &r : presetGroupRanges(g))
            if (at >= r.first && at <= r.last)
                return true;
        return false;
    };
    QVERIFY(holds(PresetGroup::Ins));
    QVERIFY(!holds(PresetGroup::Ahrs));
    QVERIFY(!holds(PresetGroup::Accelerometer));
}

QTEST_GUILESS_MAIN(TstPresetGroups)
#include "tst_presetgroups.moc"
