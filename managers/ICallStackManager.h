#pragma once
/// @file
/// ICallStackManager: the call stack where the simulation stands.

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

namespace NHdl {

/// One frame of the call stack, fixed when it was read. Threads: the
/// host's main thread only.
class ICallStackItem {
public:
    /// The process or subprogram the frame is in.
    virtual std::string getScope() = 0;
    /// The frame's source file. @return empty when the simulator named none.
    virtual std::string getFile() = 0;
    /// The frame's source line. @return 0 when the simulator named none.
    virtual int getLine() = 0;
protected:
    /// Owned by shared pointers; never deleted through this interface.
    ~ICallStackItem() {}
};

/// The call stack and the current source location, asked from the
/// simulator afresh on every call; nothing is kept, so ask again after each
/// stop. Threads: the host's main thread only; both operations wait for
/// the simulator, with the host's message loop turning.
class ICallStackManager {
public:
    /// The frames where the simulation stands, innermost first, as the
    /// simulator reports them. @return empty with no simulation, or when
    ///         the simulator cannot be asked.
    virtual std::list<boost::shared_ptr<ICallStackItem> > getCallStack() = 0;
    /// Where the simulation stands: sets @p file and @p line.
    /// @return false, with @p file and @p line untouched, when no source
    ///         line is known.
    virtual bool getCurrentLocation(std::string& file, int& line) = 0;
protected:
    /// Owned by the root; never deleted through this interface.
    ~ICallStackManager() {}
};

/// @cond TREL_INTERNAL
// Handed out by the accessor; has no operations.
class ICallStackManagerInternal {
protected:
    ~ICallStackManagerInternal() {}
};
/// @endcond

} // namespace NHdl
