// The test options form on a bare dialog: every format button the dialog's table names, on its
// page, with none checked; the link pages, the ranges and the first states.

#include "dialogs/optionstestform.h"
#include "options/testoptionstables.h"

#include <QtTest>

using namespace TestOptionsTables;

// Checks what setupUi alone produces. Each test slot lays the form on a plain QDialog of its own,
// so no dialog code has run before the comparisons and the slots share no state. One slot matches
// the form's radio buttons against the formatButtons() table by object name and page; the other
// pins the starting values of the remaining widgets.
class TstOptionsTestForm : public QObject
{
    Q_OBJECT

private slots:
    void formatButtonsOnTheirPages();
    void firstStates();
};

void TstOptionsTestForm::formatButtonsOnTheirPages()
{
    QDialog d;
    Ui_OptionsTest ui;
    ui.setupUi(&d);
    // Indexed by a table entry's place, so the order matters: 0 to 4 are the tabs from left to
    // right, and 5 is outputDataFormat, for buttons that sit outside the tabs.
    const QList<QWidget *> pages{ui.odfTELV_Tab, ui.odfAHRS_Tab, ui.odfTessary_Tab, ui.odfIMU_Tab, ui.tab,
                                 ui.outputDataFormat};
    QStringList pageTexts;
    for (int i = 0; i < ui.outputDataFormatsTabs->count(); ++i) {
        QCOMPARE(ui.outputDataFormatsTabs->widget(i), pages.at(i));
        pageTexts << ui.outputDataFormatsTabs->tabText(i);
    }
    // Also fixes the number of tabs at five; the loop above would pass with a tab missing from the
    // end.
    QCOMPARE(pageTexts, QStringList({"TELV", "AHRS", "Tessary", "IMU", "WS"}));
    for (const FormatButton &b : formatButtons()) {
        auto *r = d.findChild<QRadioButton *>(QString::fromLatin1(b.objectName));
        QVERIFY2(r, b.objectName);
        // parentWidget() is the direct parent, so a button moved into a group box within its page
        // fails here.
        QCOMPARE(r->parentWidget(), pages.at(b.place));
        QVERIFY2(!r->isChecked(), b.objectName);
    }
    // No radio button of the form is missing from the table, but the two operating modes.
    QCOMPARE(d.findChildren<QRadioButton *>().size(), formatButtons().size() + 2);
    // The trailing space is part of the expected text.
    QCOMPARE(ui.odfTelvNmea->text(), QStringLiteral("TELV NMEA "));
    QCOMPARE(ui.odf_MRU_Normal_Data->text(), QStringLiteral("MRU Normal 85"));
}

void TstOptionsTestForm::firstStates()
{
    QDialog d;
    Ui_OptionsTest ui;
    ui.setupUi(&d);
    QCOMPARE(d.objectName(), QStringLiteral("OptionsTest"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Test options"));
    QCOMPARE(ui.serialTabs->count(), 1);
    QCOMPARE(ui.serialTabs->tabText(0), QStringLiteral("TELV"));
    QCOMPARE(ui.TELV_CommunicationTabs->count(), 2);
    QCOMPARE(ui.TELV_CommunicationTabs->tabText(0), QStringLiteral("Serial"));
    QCOMPARE(ui.TELV_CommunicationTabs->tabText(1), QStringLiteral("Ethernet"));
    QCOMPARE(ui.TELV_CommunicationTabs->currentIndex(), 0);
    QCOMPARE(ui.outputDataFormatsTabs->currentIndex(), 0);
    QVERIFY(!ui.omContinuous->isChecked());
    QVERIFY(!ui.omOnRequest->isChecked());
    QCOMPARE(ui.krySerial->count(), 0);
    QCOMPARE(ui.vistrelSerialBps_CB->count(), 0);
    QCOMPARE(ui.checkCOM1bps_Btn->text(), QStringLiteral("Auto"));
    QCOMPARE(ui.TELV_IP_Port_SB->minimum(), 1);
    QCOMPARE(ui.TELV_IP_Port_SB->maximum(), 65535);
    // A spin box cannot hold a value below its minimum, so 1 is the lowest it can start at.
    QCOMPARE(ui.TELV_IP_Port_SB->value(), 1);
    QCOMPARE(ui.averageData->minimum(), 1);
    QCOMPARE(ui.averageData->maximum(), 1000);
    QCOMPARE(ui.recordTime->displayFormat(), QStringLiteral("hh:mm:ss"));
    // QTime(0, 0) is midnight, a valid time, and differs from a null QTime().
    QCOMPARE(ui.recordTime->time(), QTime(0, 0));
    for (QCheckBox *c : {ui.allowDataSaving, ui.enableDebugLog, ui.allowAutoStart,
                         ui.allowCreateSeparateRunFolder, ui.flashWritingExtTimeout_ChB}) {
        QVERIFY(!c->isChecked());
        // Right-to-left puts the box to the right of its text.
        QCOMPARE(c->layoutDirection(), Qt::RightToLeft);
    }
    // Compares the whole set of flags, so an extra button fails as a missing one does.
    QCOMPARE(ui.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

QTEST_MAIN(TstOptionsTestForm)
#include "tst_optionstestform.moc"
