// Linked into every program of the thread checker's build (scripts/tsan), nowhere else.
//
// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child borrows the parent's
// memory until it has called exec. The checker's clone wrapper (clang 14 up to 19 alike) then
// runs its after-fork bookkeeping in the child on the parent's own thread state, trips its
// internal check (__tsan::ForkAfter) and kills the child before exec: a test that starts a
// program, or a sharded test listing its cases, dies in the checker instead of running.
//
// This clone, found before the checker's own, turns such a call into a plain fork-like clone
// (its own copy of memory), the way the checker already treats vfork itself, and hands it to
// the checker's wrapper, which handles that case. QProcess learns of a failed exec through a
// pipe, not through the shared memory, so the child behaves the same; only the copy costs.

#include <sched.h>

#include <cstdarg>

extern "C" int __interceptor_clone(int (*fn)(void *), void *stack, int flags, void *arg, int *parentTid, void *tls,
                                   int *childTid);

extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    va_list more;
    va_start(more, arg);
    int *parentTid = va_arg(more, int *);
    void *tls = va_arg(more, void *);
    int *childTid = va_arg(more, int *);
    va_end(more);
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK))
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return __interceptor_clone(fn, stack, flags, arg, parentTid, tls, childTid);
}
