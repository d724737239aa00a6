#ifndef PODFAVAILABILITY_H
#define PODFAVAILABILITY_H

#include <QtGlobal>

class PParam;

// Which output data formats the record's current program type lets the operator choose.
// Bound to one record; it refers to it and owns nothing.
class POdfAvailability
{
public:
    explicit POdfAvailability(const PParam *param);

    bool isAvailable(quint8 code) const;

private:
    const PParam *param;
};

#endif // PODFAVAILABILITY_H
