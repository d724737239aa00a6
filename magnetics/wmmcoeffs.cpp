/*
 * Gives WmmCoeffs its destructor, defaulted here, out of line.
 */
#include "magnetics/wmmcoeffs.h"

WmmCoeffs::~WmmCoeffs() = default;
