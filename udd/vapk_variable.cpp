/*
 * Supplies the fallback behaviour of a packet item, a placeholder column and no record write, and
 * the column padding the derived items share.
 */
#include "udd/vapk_variable.h"

VAPK_Variable::VAPK_Variable(P_Data *record, const QByteArray &bytes)
    : m_record(record), m_bytes(bytes)
{
}

VAPK_Variable::~VAPK_Variable() = default;

void VAPK_Variable::decode(const QByteArray &bytes)
{
    // Unlike the derived items, takes any length and does not call store().
    m_bytes = bytes;
}

QString VAPK_Variable::nameText() const
{
    return column(QStringLiteral("Reserved"));
}

QString VAPK_Variable::valueText() const
{
    return column(QStringLiteral("0"));
}

int VAPK_Variable::byteSize() const
{
    return 0;
}

void VAPK_Variable::store()
{
}

QString VAPK_Variable::column(const QString &text, int width)
{
    // The width is a minimum: longer text is kept whole and pushes later columns right.
    return QStringLiteral("%1").arg(text, width, QLatin1Char(' '));
}

QString VAPK_Variable::column(double value, int decimals, int width)
{
    return QStringLiteral("%1").arg(value, width, 'f', decimals, QLatin1Char(' '));
}
