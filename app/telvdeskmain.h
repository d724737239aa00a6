#ifndef TELVDESKMAIN_H
#define TELVDESKMAIN_H

class QApplication;

// The program's start-up on an application already made: translator, style and style sheet,
// the program type, the main window and the event loop. The event loop's exit code, or -1
// when the operator chose no program type (nothing is built and nothing written then).
int runTelvdesk(QApplication &app);

#endif
