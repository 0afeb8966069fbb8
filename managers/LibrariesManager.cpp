/*
 * Forwards the host's library requests to the current simulator back end, which is fetched afresh
 * through the accessor for each request. With no accessor or no back end, the forwarded calls
 * answer false, an empty result or a default record. Mappings are the exception: they are fetched
 * on first need, shared from a cache that libraryExists also reads, and dropped by the four
 * operations that change libraries. The stored text never reaches the simulator; it is only held
 * here.
 */
#include "managers/LibrariesManager.h"

#include "managers/LibraryUnit.h"
#include "records/IAccessor.h"
#include "process/ISimulatorProcess.h"

namespace NHdl {

CLibrariesManager::CLibrariesManager(IAccessor* accessor) : m_accessor(accessor) {}

CLibrariesManager::~CLibrariesManager() {}

ISimulatorProcess* CLibrariesManager::process()
{
    return m_accessor ? m_accessor->getSimulatorProcess() : nullptr;
}

bool CLibrariesManager::libraryExists(const std::string& library)
{
    // Through the interface, so that the cache answers when it can.
    const boost::shared_ptr<std::vector<SMapping> > mappings = getLibraryMappings();
    // Null means that nothing is cached and the back end gave no list, so the library counts as
    // not existing.
    if (!mappings)
        return false;
    for (std::vector<SMapping>::const_iterator it = mappings->begin(); it != mappings->end(); ++it) {
        if (it->name == library)
            return true;
    }
    return false;
}

// Each library change may have changed the mappings, failed or not: the
// cache goes after the call whatever it returned.
bool CLibrariesManager::createLibrary(const std::string& library)
{
    ISimulatorProcess* p = process();
    // With no back end the call is skipped and the result is false, but the cache is still dropped
    // below.
    const bool result = p && p->createLibrary(library);
    invalidateMappings();
    return result;
}

bool CLibrariesManager::deleteLibrary(const std::string& library)
{
    ISimulatorProcess* p = process();
    const bool result = p && p->deleteLibrary(library);
    invalidateMappings();
    return result;
}

bool CLibrariesManager::removeLibrary(const std::string& library)
{
    ISimulatorProcess* p = process();
    const bool result = p && p->removeLibrary(library);
    invalidateMappings();
    return result;
}

bool CLibrariesManager::mapLibrary(const std::string& library, const std::string& directory)
{
    ISimulatorProcess* p = process();
    const bool result = p && p->mapLibrary(library, directory);
    invalidateMappings();
    return result;
}

bool CLibrariesManager::setStoredText(const std::string& text)
{
    // True is returned only for a real change, so storing the same text twice gives true and then
    // false.
    if (text == m_storedText)
        return false;
    m_storedText = text;
    return true;
}

std::string CLibrariesManager::getStoredText() { return m_storedText; }

bool CLibrariesManager::setCurrentLibrary(const std::string& library)
{
    ISimulatorProcess* p = process();
    return p && p->setCurrentLibrary(library);
}

std::string CLibrariesManager::getCurrentLibrary()
{
    ISimulatorProcess* p = process();
    return p ? p->getCurrentLibrary() : std::string();
}

std::vector<boost::shared_ptr<ILibraryUnit> > CLibrariesManager::getLibraryUnits(const std::string& library)
{
    std::vector<boost::shared_ptr<ILibraryUnit> > units;
    ISimulatorProcess* p = process();
    if (!p)
        return units;
    const std::vector<SLibraryUnit> records = p->getLibraryUnits(library);
    units.reserve(records.size());
    // Each record gets its own wrapper object, in the order the back end listed them.
    for (std::vector<SLibraryUnit>::const_iterator it = records.begin(); it != records.end(); ++it)
        units.push_back(boost::shared_ptr<ILibraryUnit>(new CLibraryUnit(*it)));
    return units;
}

SLibraryUnitInfo CLibrariesManager::getLibraryUnitInfo(const std::string& unit,
                                                       const std::string& secondaryUnit,
                                                       const std::string& library)
{
    ISimulatorProcess* p = process();
    return p ? p->getLibraryUnitInfo(unit, secondaryUnit, library) : SLibraryUnitInfo();
}

const std::vector<std::string>& CLibrariesManager::getCurrentLibraryUnitNames()
{
    // The member is refilled on every call, so a reference handed out earlier shows the new names,
    // and iterators into it do not survive. With no back end the list stays empty.
    m_unitNames.clear();
    const std::string library = getCurrentLibrary();
    ISimulatorProcess* p = process();
    if (!p)
        return m_unitNames;
    const std::vector<SLibraryUnit> units = p->getLibraryUnits(library);
    for (std::vector<SLibraryUnit>::const_iterator it = units.begin(); it != units.end(); ++it) {
        // An entity cnt with architectures rtl and sim gives "cnt(rtl)" and "cnt(sim)"; an entity
        // without architectures gives nothing. Configurations and modules go in by plain name, and
        // other kinds, packages among them, are left out.
        switch (it->kind) {
        case ukEntity:
            // One entry per architecture: an entity is simulated as a pair.
            for (std::vector<std::string>::const_iterator s = it->secondaryUnits.begin();
                 s != it->secondaryUnits.end(); ++s)
                m_unitNames.push_back(it->name + "(" + *s + ")");
            break;
        case ukConfiguration:
        case ukModule:
            m_unitNames.push_back(it->name);
            break;
        default:
            break;
        }
    }
    return m_unitNames;
}

boost::shared_ptr<std::vector<SMapping> > CLibrariesManager::getLibraryMappings()
{
    // Only a null pointer triggers a fetch: a list that exists but has no entries counts as cached
    // until it is invalidated.
    if (!m_mappings) {
        // An empty answer is kept too; being empty, it asks again next time.
        ISimulatorProcess* p = process();
        if (p)
            m_mappings = p->getLibraryMappings();
    }
    return m_mappings;
}

// Drops only this manager's reference; a caller still holding the pointer keeps the old list alive
// and unchanged.
void CLibrariesManager::invalidateMappings() { m_mappings.reset(); }

} // namespace NHdl
