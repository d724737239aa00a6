#ifndef GNSSMODELCHOOSER_H
#define GNSSMODELCHOOSER_H

#include <QString>
#include <QStringList>

class QComboBox;

// The two fixed entries of the GNSS receiver model chooser of the devices options dialog.
// They pass through no translator: the chooser tells them from model names by their exact
// text, so a translated entry would be taken for a model and sent to the receiver.
extern const QString GNSSModelChooserPrompt; // "Choose model"
extern const QString GNSSModelChooserCancel; // "Cancel"

// Whether an entry picked in the chooser names a model to send to the receiver: any text but
// an empty one and the two fixed entries. The test is exact and case-sensitive ("cancel" is a
// model name).
bool isGnssModelChoice(const QString &entry);

// Refills the chooser with the two fixed entries and then the models in list order, and says
// whether it did; a list without models leaves the chooser as it was. On the way the current
// entry passes only through nothing and the prompt, so a refill sends no model.
bool refillGnssModelChooser(QComboBox *chooser, const QStringList &models);

#endif
