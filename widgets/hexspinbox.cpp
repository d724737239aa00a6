/*
 * Turns a spin box's number into 0x-prefixed hex text and back, with a validator that limits which
 * characters, and how many, can be typed.
 */
#include "widgets/hexspinbox.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

HexSpinBox::HexSpinBox(QWidget *parent)
    : QSpinBox(parent),
      m_validator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0x0-9A-Fa-f]{1,4}")), this))
{
    setRange(0, 127);
}

HexSpinBox::~HexSpinBox() = default;

void HexSpinBox::setMaximum(int maximum)
{
    QSpinBox::setMaximum(maximum);
    // The count includes the two characters of "0x": a maximum of 255 needs four for "0xFF", 2047
    // gets six.
    const int digits = maximum < 256 ? 4 : maximum < 65536 ? 6 : 10;
    m_validator->setRegularExpression(QRegularExpression(QStringLiteral("[0x0-9A-Fa-f]{1,%1}").arg(digits)));
}

QValidator::State HexSpinBox::validate(QString &text, int &pos) const
{
    return m_validator->validate(text, pos);
}

int HexSpinBox::valueFromText(const QString &text) const
{
    // "0x1F" splits into "0" and "1F", giving 31; text without exactly one "x", or with unparsable
    // digits, gives 0.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return 0;
    bool ok = false;
    const int v = parts.at(1).toInt(&ok, 16);
    return ok ? v : 0;
}

QString HexSpinBox::textFromValue(int value) const
{
    // Only the digits are upper-cased, since valueFromText splits at a lower-case "x".
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}
