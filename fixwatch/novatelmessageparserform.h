#pragma once

#include "fixwatch/inovatelmessageparserview.h"

#include <QWidget>

class QGridLayout;
class QTextEdit;

namespace fixwatch {

namespace Ui {
// The form's widgets, built in code.
struct NovatelMessageParserForm
{
    QGridLayout *gridLayout = nullptr;
    QTextEdit *textEdit = nullptr;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// Lists NovAtel frames as hexadecimal text, one paragraph a frame.
class NovatelMessageParserForm : public QWidget, public INovatelMessageParserView
{
    Q_OBJECT
public:
    explicit NovatelMessageParserForm(QWidget *parent = nullptr);
    ~NovatelMessageParserForm() override;

    void showBinaryMessage(const QByteArray &message) override;

    // The text of one frame: every byte as " " and two lower-case hexadecimal digits.
    static QString hexText(const QByteArray &message);

    QTextEdit *textEdit() const;

private:
    Ui::NovatelMessageParserForm *ui;
};

} // namespace fixwatch
