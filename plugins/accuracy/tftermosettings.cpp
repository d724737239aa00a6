/*
 * Lays out three editable temperature texts with an OK button and lists them in MasTempSet for the
 * owner. The texts are neither parsed nor checked.
 */
#include "plugins/accuracy/tftermosettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFTermoSettings::TFTermoSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FTermoSettings"));
    setWindowTitle(FMUI.Text.value(285));
    // No close box: the texts are taken as they stand, by OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *grid = new QGridLayout(this);
    const int captions[3] = {286, 287, 288};
    const char *const initial[3] = {"+25", "-40", "+70"};
    QLineEdit *edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = new QLineEdit(QString::fromLatin1(initial[i]));
        edits[i]->setObjectName(QStringLiteral("TempSetName%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        edits[i]->setMaximumWidth(60);
        auto *caption = new QLabel(FMUI.Text.value(captions[i]));
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        grid->addWidget(caption, i, 0);
        grid->addWidget(edits[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("\u00B0C")), i, 2);
    }
    TempSetName01 = edits[0];
    TempSetName02 = edits[1];
    TempSetName03 = edits[2];
    // Four entries for three edits: the first appears again at index 3, so an edit of
    // TempSetName01 shows at both ends of the list.
    MasTempSet = {TempSetName01, TempSetName02, TempSetName03, TempSetName01};
    TempSetOK = new QPushButton(FMUI.Text.value(68));
    TempSetOK->setObjectName(QStringLiteral("TempSetOK"));
    TempSetOK->setDefault(true);
    grid->addWidget(TempSetOK, 3, 1, 1, 2);
    connect(TempSetOK, &QPushButton::clicked, this, &QDialog::accept);
}

TFTermoSettings::~TFTermoSettings() = default;

// QDialog turns Escape and a close request into reject, so the empty body keeps the dialog open.
// OK is unaffected, because accept does not pass through here.
void TFTermoSettings::reject()
{
    // Escape does not leave the dialog; OK is its only button.
}
