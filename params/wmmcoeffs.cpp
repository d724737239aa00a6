/*
 * Defines the virtual destructor that lets derived sets be deleted through this base.
 */
#include "params/wmmcoeffs.h"

WmmCoeffs::~WmmCoeffs() = default;
