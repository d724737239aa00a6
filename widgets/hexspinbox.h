#ifndef HEXSPINBOX_H
#define HEXSPINBOX_H

#include <QSpinBox>

class QRegularExpressionValidator;

// A spin box that shows and takes hexadecimal values ("0x7FF"), such as CAN identifiers.
class HexSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit HexSpinBox(QWidget *parent = nullptr);
    ~HexSpinBox() override;

    // Also widens the validator to the digits the maximum needs.
    void setMaximum(int maximum);

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;

private:
    QRegularExpressionValidator *m_validator;
};

#endif
