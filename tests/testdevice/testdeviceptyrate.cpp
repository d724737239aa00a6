// The kernel's termios2 view of a terminal: the only way to read rates such as 375000 or
// 3686400 that have no B-constant. <asm/termbits.h> clashes with <termios.h>, hence this file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

int testDeviceTerminalRate(int fd)
{
    struct termios2 tio;
    if (fd < 0 || ioctl(fd, TCGETS2, &tio) != 0)
        return 0;
    return int(tio.c_ospeed);
}
