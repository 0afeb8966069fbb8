#pragma once
// The frames the simulation stands in and its current source location, asked
// of the current back end on every call.

#include "managers/ICallStackManager.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

namespace NHdl {

class IAccessor;

class CCallStackManager : public ICallStackManager, public ICallStackManagerInternal {
public:
    typedef std::list<boost::shared_ptr<ICallStackItem> > CallStack;

    explicit CCallStackManager(IAccessor* accessor);

    CallStack getCallStack() override;
    bool getCurrentLocation(std::string& file, int& line) override;
    virtual ~CCallStackManager();

private:
    IAccessor* m_accessor;
};

} // namespace NHdl
