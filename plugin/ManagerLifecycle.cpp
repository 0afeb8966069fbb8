/*
 * Holds the one observer pointer in a function-local static and passes reports on to it; while
 * none is installed, they do nothing.
 */
#include "plugin/ManagerLifecycle.h"

namespace NHdl {

namespace {

// Returned by reference so that the setter can assign through it.
IManagerLifecycleObserver*& observer()
{
    static IManagerLifecycleObserver* current = nullptr;
    return current;
}

} // namespace

IManagerLifecycleObserver* setManagerLifecycleObserver(IManagerLifecycleObserver* next)
{
    IManagerLifecycleObserver* previous = observer();
    observer() = next;
    return previous;
}

void reportManagerCreated(const char* name)
{
    if (observer())
        observer()->managerCreated(name);
}

void reportManagerDestroying(const char* name)
{
    if (observer())
        observer()->managerDestroying(name);
}

} // namespace NHdl
