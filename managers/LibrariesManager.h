#pragma once
// The simulator's libraries as the host sees them. The list of mappings is
// cached and dropped after every library change made here and whenever the
// back end is replaced.

#include "managers/ILibrariesManager.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace NHdl {

class IAccessor;
class ISimulatorProcess;

class CLibrariesManager : public ILibrariesManager, public ILibrariesManagerInternal {
public:
    explicit CLibrariesManager(IAccessor* accessor);
    ~CLibrariesManager() override;

    bool libraryExists(const std::string& library) override;
    bool createLibrary(const std::string& library) override;
    bool deleteLibrary(const std::string& library) override;
    bool removeLibrary(const std::string& library) override;
    bool mapLibrary(const std::string& library, const std::string& directory) override;
    bool setStoredText(const std::string& text) override;
    std::string getStoredText() override;
    bool setCurrentLibrary(const std::string& library) override;
    std::string getCurrentLibrary() override;
    std::vector<boost::shared_ptr<ILibraryUnit> > getLibraryUnits(const std::string& library) override;
    SLibraryUnitInfo getLibraryUnitInfo(const std::string& unit,
                                        const std::string& secondaryUnit,
                                        const std::string& library) override;
    const std::vector<std::string>& getCurrentLibraryUnitNames() override;
    boost::shared_ptr<std::vector<SMapping> > getLibraryMappings() override;

    void invalidateMappings() override;

private:
    ISimulatorProcess* process();

    IAccessor* m_accessor;
    boost::shared_ptr<std::vector<SMapping> > m_mappings;
    // Kept so that getCurrentLibraryUnitNames can hand out a reference.
    std::vector<std::string> m_unitNames;
    std::string m_storedText;
};

} // namespace NHdl
