#pragma once

#include "managers/IStructureNode.h"
#include "process/SimulatorRecords.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class IWatchItem {
public:
    virtual ~IWatchItem() {}             // 0
    virtual std::string getName() = 0;   // 1
};

class IWatchManager {
public:
    virtual std::vector<boost::shared_ptr<IWatchItem> > getWatches() = 0;                 // 0
    virtual void insertWatch(int position, const std::string& name) = 0;                  // 1
    virtual void replaceWatch(int position, const std::string& name) = 0;                 // 2
    virtual void removeWatch(int position) = 0;                                           // 3
    virtual std::string resolveObjectName(const std::string& name) = 0;                   // 4
    virtual std::vector<SObject> getLocalObjects() = 0;                                   // 5
    virtual std::vector<SObject> getScopeObjects(const std::string& scope) = 0;           // 6
    virtual std::string getObjectValue(const std::string& name) = 0;                      // 7
    virtual std::string getObjectType(const std::string& name) = 0;                       // 8
    virtual SLibraryUnitInfo getObjectDeclaration(const std::string& name) = 0;           // 9
    virtual std::vector<boost::shared_ptr<IStructureNode> > getStructureNodes(const std::string& scope) = 0; // 10
protected:
    ~IWatchManager() {}
};

class IWatchManagerInternal {
public:
    virtual void loadWatches() = 0;   // 0
protected:
    ~IWatchManagerInternal() {}
};

} // namespace NHdl
