#include "managers/WaveformsManager.h"

#include "host/HdlProject.h"
#include "host/TrelUtils.h"
#include "managers/ISimulationManager.h"
#include "managers/ISimulationTime.h"
#include "managers/ProjectStores.h"
#include "managers/WaveformsItem.h"
#include "records/IAccessor.h"
#include "plugin/ITrel.h"
#include "process/ISimulatorProcess.h"

#include <climits>
#include <cstdint>
#include <sstream>

namespace NHdl {

namespace {

std::int64_t unitFactor(const std::string& unit)
{
    if (unit == "ns")
        return 1;
    if (unit == "us")
        return 1000;
    if (unit == "ms")
        return 1000000;
    if (unit == "s")
        return 1000000000;
    return 0;
}

} // namespace

int timeToNanoseconds(const std::string& value, const std::string& unit)
{
    const std::int64_t factor = unitFactor(unit);
    if (factor == 0)
        return 0;
    std::string digits;
    digits.reserve(value.size());
    for (std::string::const_iterator it = value.begin(); it != value.end(); ++it)
        if (*it != ',' && *it != '.')
            digits += *it;
    // Extraction gives 0 when no number leads, and the nearest limit of the
    // type when the digits overflow it.
    std::int64_t number = 0;
    std::istringstream in(digits);
    in >> number;
    // From about 2.1 s of simulated time on the product leaves the int range;
    // the largest value is a truer answer than a wrapped one.
    if (number > INT_MAX / factor)
        return INT_MAX;
    if (number < INT_MIN / factor)
        return INT_MIN;
    return static_cast<int>(number * factor);
}

CWaveformsManager::CWaveformsManager(IAccessor* accessor) : m_accessor(accessor) {}

CWaveformsManager::~CWaveformsManager() {}

ISimulatorProcess* CWaveformsManager::backEnd() { return m_accessor ? m_accessor->getSimulatorProcess() : nullptr; }

void CWaveformsManager::onSimulationStarted() {}

const std::set<std::string>& CWaveformsManager::traceSignals(const std::vector<std::string>& names,
                                                             const std::string& fileBase)
{
    ISimulatorProcess* process = backEnd();
    if (!process)
        return m_noFiles;
    return process->traceSignals(names, fileBase);
}

bool CWaveformsManager::isSimulationLoaded()
{
    ISimulatorProcess* process = backEnd();
    return process && process->isSimulationLoaded();
}

bool CWaveformsManager::isTracing()
{
    ISimulatorProcess* process = backEnd();
    return process && process->isTracing();
}

int CWaveformsManager::getCurrentTimeInNanoseconds()
{
    ITrel* trel = ITrelInterfacesHelper::getTrel();
    if (!trel)
        return 0;
    boost::shared_ptr<ISimulationManager> simulation = trel->getSimulationManager();
    if (!simulation)
        return 0;
    boost::shared_ptr<ISimulationTime> time = simulation->getTime();
    if (!time)
        return 0;
    return timeToNanoseconds(time->getValue(), time->getUnit());
}

// The list mirrors the project: no project (or no store) means no items.
void CWaveformsManager::loadWaveforms()
{
    m_items.clear();
    boost::shared_ptr<IHdlNameStore> store = projectWaveformStore(m_accessor);
    if (!store)
        return;
    const std::vector<std::string> names = store->read();
    for (std::vector<std::string>::const_iterator it = names.begin(); it != names.end(); ++it)
        m_items.push_back(boost::shared_ptr<IWaveformsItem>(new CWaveformsItem(*it)));
}

CWaveformsManager::ItemList CWaveformsManager::getItems() const { return m_items; }

} // namespace NHdl
