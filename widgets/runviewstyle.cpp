/*
 * Turns settings bytes and nominal font sizes into the colour and font the views paint with.
 */
#include "widgets/runviewstyle.h"

#include "plot/fontscaler.h"
#include "params/pparam.h"

QColor interfaceColour(const PParam &settings)
{
    // The three channels lie in consecutive bytes, red first.
    return QColor(settings.u8(ParamOffset::interfaceColour), settings.u8(ParamOffset::interfaceColour + 1),
                  settings.u8(ParamOffset::interfaceColour + 2));
}

QFont scaledArial(const FontScaler *scaler, int nominal, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"), scaler ? scaler->size(nominal) : nominal);
    if (bold)
        font.setWeight(QFont::Bold);
    font.setItalic(italic);
    return font;
}
