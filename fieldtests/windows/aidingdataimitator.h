#pragma once

#include "fieldtests/aidingdatarecords.h"

#include <QDialog>
#include <QList>

class PAidingDataImitator;
class PKernel;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class RemoteHeaveDataImitator;

// The "Aiding data imitator" window of the run tab: one checkable group a data type, the
// values it sends, the imitator's options and the Imitate button. Hiding it stops the output
// and keeps every value for the next showing; so does a run's stop, which unpresses Imitate,
// and the end of the run tab's run (setRunOn).
class AidingDataImitator : public QDialog
{
    Q_OBJECT
public:
    AidingDataImitator(PKernel *kernel, QWidget *parent = nullptr);

    PAidingDataImitator *imitator() const { return m_imitator; }
    RemoteHeaveDataImitator *remoteHeaveImitator() const { return m_remoteHeave; }
    // Whether the run the imitation feeds is on. Its packages and the request's start command
    // belong to that run: without it Imitate is grey, and the end of the run ends the
    // imitation, so that no tick writes into the next exchange on the link (another start, a
    // device command, a field test).
    void setRunOn(bool on);

private slots:
    void imitate_PB_clicked(bool checked);
    void closeButtonClicked();
    void processUsedGNSSData(ReplacedGNSSData data);

private:
    struct Group {
        quint8 code;
        QGroupBox *box;
        QList<QWidget *> values; // the value boxes, in the record's field order
    };

    void buildForm();
    QGroupBox *makeGroup(quint8 code, QGroupBox *into = nullptr);
    void sendRecord(quint8 code);
    double value(const char *name) const;

    PAidingDataImitator *m_imitator;
    RemoteHeaveDataImitator *m_remoteHeave;
    QList<Group> m_groups;
    QPushButton *m_imitate = nullptr;
};
