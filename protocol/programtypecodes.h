#ifndef PROGRAMTYPECODES_H
#define PROGRAMTYPECODES_H

#include <QtGlobal>

// The edition of the user interface, one byte in the program settings area. The host hands the
// same code to the plug-ins, which is why the names live with the protocol both link.
enum P_ProgramType : quint8 {
    ptNone = 0,
    ptIMU = 60,
    ptINS = 96,
    ptBrevant = 98,
    ptWS = 107,
    ptTELV = 117,
    ptSolvane = 173,
    ptMRU = 215,
    ptPelmar = 216,
    ptTessary = 222,
    ptOndrel = 226
};

#endif // PROGRAMTYPECODES_H
