#pragma once
// A design of the host project and its top-level unit.

#include <boost/shared_ptr.hpp>

#include <string>

namespace NHdl {

class IHdlDesignUnit {
public:
    virtual ~IHdlDesignUnit() {}               // slot 0
    virtual std::string getLibraryName() = 0;  // slot 1
    virtual std::string getName() = 0;         // slot 2
};

class IHdlDesign {
public:
    virtual ~IHdlDesign() {}                                        // slot 0
    virtual std::string getName() = 0;                              // slot 1
    virtual boost::shared_ptr<IHdlDesignUnit> getTopLevelUnit() = 0; // slot 2
};

} // namespace NHdl
