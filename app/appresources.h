#ifndef APPRESOURCES_H
#define APPRESOURCES_H

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures live in a static library, whose resource table the linker keeps only
// when it is referenced: every window that shows one calls this first (once is enough).
void initAppResources();

// A picture of the program's resources by its path (":/main-menu/main-menu/0101-fileOpen.png").
// One that cannot be loaded is null and says so once on stderr, naming it; a null icon leaves a
// tool button showing its action's text.
QPixmap resourcePixmap(const QString &path);
QIcon resourceIcon(const QString &path);

#endif
