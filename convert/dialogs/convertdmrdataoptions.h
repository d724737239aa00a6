#ifndef CONVERTDMRDATAOPTIONS_H
#define CONVERTDMRDATAOPTIONS_H

#include "export/imrexportrecords.h"
#include "udd/uddcontentflags.h"

#include <QtWidgets/QDialog>

class PParam;

namespace Ui {
class ConvertDMRDataOptions;
}

// The options of one recording's DMR conversion: distance or speed, the resolution and the
// GNSS time shift. The recording presets the buttons: what it lacks cannot be chosen.
class ConvertDMRDataOptions : public QDialog
{
    Q_OBJECT

public:
    explicit ConvertDMRDataOptions(const QString &fileName, QWidget *parent = nullptr);
    ~ConvertDMRDataOptions() override;

    P_DMR_ConversionOptions options() const;
    QString fileName() const { return m_fileName; }
    bool presetsRead() const { return m_presetsRead; }

    // Format 36, or user-defined data with a time item and the odometer or the air speed.
    static bool isCompatibleFile(const QString &fileName, quint8 programType);

private:
    bool readRecordingPresets();
    void applyPresets();

    Ui::ConvertDMRDataOptions *ui;
    QString m_fileName;
    bool m_presetsRead = false;
    PParam *m_param = nullptr;
    UddContentFlags m_uddFlags;
};

#endif // CONVERTDMRDATAOPTIONS_H
