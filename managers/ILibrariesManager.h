#pragma once

#include "plugin/Records.h"
#include "process/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class ILibraryUnit {
public:
    virtual ~ILibraryUnit() {}                                  // 0
    virtual std::string getName() = 0;                          // 1
    virtual EUnitKind getKind() = 0;                            // 2
    virtual std::vector<std::string> getSecondaryUnits() = 0;   // 3
};

class ILibrariesManager {
public:
    virtual ~ILibrariesManager() {}                                                              // 0
    virtual bool libraryExists(const std::string& library) = 0;                                  // 1
    virtual bool createLibrary(const std::string& library) = 0;                                  // 2
    virtual bool deleteLibrary(const std::string& library) = 0;                                  // 3
    virtual bool removeLibrary(const std::string& library) = 0;                                  // 4
    virtual bool mapLibrary(const std::string& library, const std::string& directory) = 0;       // 5
    virtual bool setStoredText(const std::string& text) = 0;                                     // 6
    virtual std::string getStoredText() = 0;                                                     // 7
    virtual bool setCurrentLibrary(const std::string& library) = 0;                              // 8
    virtual std::string getCurrentLibrary() = 0;                                                 // 9
    virtual std::vector<boost::shared_ptr<ILibraryUnit> > getLibraryUnits(const std::string& library) = 0; // 10
    virtual SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit,
                                                const std::string& secondaryUnit,
                                                const std::string& library) = 0;                 // 11
    // Valid, and unchanged, until the next call.
    virtual const std::vector<std::string>& getCurrentLibraryUnitNames() = 0;                    // 12
    virtual boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() = 0;                  // 13
};

class ILibrariesManagerInternal {
public:
    virtual void invalidateMappings() = 0;  // 0
protected:
    ~ILibrariesManagerInternal() {}
};

} // namespace NHdl
