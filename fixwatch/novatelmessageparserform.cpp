/*
 * Builds a form with one text area in a grid and appends each frame to it as hexadecimal text. The
 * constructor has setupUi create the widgets, so textEdit() can be used as soon as the form
 * exists.
 */
#include "fixwatch/novatelmessageparserform.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QTextEdit>

namespace fixwatch {

void Ui::NovatelMessageParserForm::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("NovatelMessageParserForm"));
    form->resize(443, 322);
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    textEdit = new QTextEdit(form);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    gridLayout->addWidget(textEdit, 0, 0, 1, 1);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui::NovatelMessageParserForm::retranslateUi(QWidget *form)
{
    form->setWindowTitle(QCoreApplication::translate("NovatelMessageParserForm", "Form"));
}

NovatelMessageParserForm::NovatelMessageParserForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NovatelMessageParserForm)
{
    ui->setupUi(this);
}

NovatelMessageParserForm::~NovatelMessageParserForm()
{
    // Frees only the struct of pointers; the layout and text area are children of the form and go
    // with it.
    delete ui;
}

QString NovatelMessageParserForm::hexText(const QByteArray &message)
{
    QString text;
    text.reserve(message.size() * 3);
    // The cast to quint8 stops sign extension where char is signed: 0xAA gives " aa", not "
    // ffffffaa". Width 2 pads 0x05 to " 05".
    for (const char c : message)
        text += QStringLiteral(" %1").arg(uint(quint8(c)), 2, 16, QLatin1Char('0'));
    return text;
}

void NovatelMessageParserForm::showBinaryMessage(const QByteArray &message)
{
    ui->textEdit->append(hexText(message));
}

QTextEdit *NovatelMessageParserForm::textEdit() const
{
    return ui->textEdit;
}

} // namespace fixwatch
