#ifndef KEPTVALUE_H
#define KEPTVALUE_H

// For the form tests that share one form among their cases: a case that sets a spin box puts
// the box's first value back when it ends, so the form stays as built for the cases that read it.

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QWidget>

class KeptValue
{
public:
    explicit KeptValue(QWidget *w)
        : m_double(qobject_cast<QDoubleSpinBox *>(w)), m_int(qobject_cast<QSpinBox *>(w)),
          m_value(m_double ? m_double->value() : m_int ? m_int->value() : 0)
    {
    }
    ~KeptValue()
    {
        if (m_double)
            m_double->setValue(m_value);
        else if (m_int)
            m_int->setValue(int(m_value));
    }
    KeptValue(const KeptValue &) = delete;
    KeptValue &operator=(const KeptValue &) = delete;

private:
    QDoubleSpinBox *m_double;
    QSpinBox *m_int;
    double m_value;
};

#endif
