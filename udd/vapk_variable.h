#ifndef VAPK_VARIABLE_H
#define VAPK_VARIABLE_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

struct P_Data;

// One item of a VAPK packet. The four item classes derive from it; each decodes its bytes
// into the record when it is made, and only bytes of exactly its size.
class VAPK_Variable
{
public:
    VAPK_Variable(P_Data *record, const QByteArray &bytes);
    virtual ~VAPK_Variable();

    VAPK_Variable(const VAPK_Variable &) = delete;
    VAPK_Variable &operator=(const VAPK_Variable &) = delete;

    virtual void decode(const QByteArray &bytes);
    virtual QString nameText() const;
    virtual QString valueText() const;
    virtual int byteSize() const;
    virtual void store();

    const QByteArray &bytes() const { return m_bytes; }
    P_Data *record() const { return m_record; }

protected:
    // A text right-aligned in a column of the given width, blank filled.
    static QString column(const QString &text, int width = 20);
    static QString column(double value, int decimals, int width = 20);

    P_Data *m_record;
    QByteArray m_bytes;
};

#endif // VAPK_VARIABLE_H
