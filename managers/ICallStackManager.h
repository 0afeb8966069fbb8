#pragma once

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

namespace NHdl {

class ICallStackItem {
public:
    virtual std::string getScope() = 0;  // 0
    virtual std::string getFile() = 0;   // 1
    virtual int getLine() = 0;           // 2
protected:
    ~ICallStackItem() {}
};

class ICallStackManager {
public:
    virtual std::list<boost::shared_ptr<ICallStackItem> > getCallStack() = 0; // 0
    virtual bool getCurrentLocation(std::string& file, int& line) = 0;        // 1
protected:
    ~ICallStackManager() {}
};

// Handed out by the accessor; has no operations.
class ICallStackManagerInternal {
protected:
    ~ICallStackManagerInternal() {}
};

} // namespace NHdl
