#ifndef APPRESOURCES_H
#define APPRESOURCES_H

// The program's pictures live in a static library, whose resource table the linker keeps only
// when it is referenced: every window that shows one calls this first (once is enough).
void initAppResources();

#endif
