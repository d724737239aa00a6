/*
 * Rebuilds the model list behind two fixed entries and tells a model from them by exact text.
 */
#include "dialogs/gnssmodelchooser.h"

#include <QComboBox>

const QString GNSSModelChooserPrompt = QStringLiteral("Choose model");
const QString GNSSModelChooserCancel = QStringLiteral("Cancel");

bool isGnssModelChoice(const QString &entry)
{
    return !entry.isEmpty() && entry != GNSSModelChooserPrompt && entry != GNSSModelChooserCancel;
}

bool refillGnssModelChooser(QComboBox *chooser, const QStringList &models)
{
    if (models.isEmpty())
        return false;
    chooser->clear();
    // Models start at index 2, after the fixed entries.
    chooser->addItems(QStringList{GNSSModelChooserPrompt, GNSSModelChooserCancel} + models);
    return true;
}
