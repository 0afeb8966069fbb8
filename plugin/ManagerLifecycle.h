#pragma once
// Internal to the plug-in: the root reports when it has built a manager and
// when a manager is about to be deleted (which may be later than the
// root's release, if the host still holds a copy). Nobody listens in the
// product; tests install an observer to check the order of creation and
// destruction against the state of the host at that moment.

namespace NHdl {

class IManagerLifecycleObserver {
public:
    virtual void managerCreated(const char* name) = 0;
    virtual void managerDestroying(const char* name) = 0;
protected:
    ~IManagerLifecycleObserver() {}
};

// Null removes the observer. Returns the previous one.
IManagerLifecycleObserver* setManagerLifecycleObserver(IManagerLifecycleObserver* observer);

void reportManagerCreated(const char* name);
void reportManagerDestroying(const char* name);

} // namespace NHdl
