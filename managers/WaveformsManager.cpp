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

namespace NHdl {

namespace {

// The power of ten that takes a time in the unit to nanoseconds; false for
// a unit of no known size. Back end A writes seconds as "sec".
bool nanosecondExponent(const std::string& unit, int& exponent)
{
    static const struct {
        const char* unit;
        int exponent;
    } units[] = {{"fs", -6}, {"ps", -3}, {"ns", 0}, {"us", 3}, {"ms", 6}, {"s", 9}, {"sec", 9}};
    for (const auto& u : units) {
        if (unit == u.unit) {
            exponent = u.exponent;
            return true;
        }
    }
    return false;
}

} // namespace

// The value is read as the decimal number it is ("1.5", "1,000.25": a full
// stop is the decimal point, a comma groups digits), shifted by the unit's
// power of ten in its digits, so that no precision is lost before the one
// rounding to the nearest nanosecond, halves away from zero.
int timeToNanoseconds(const std::string& value, const std::string& unit)
{
    int exponent = 0;
    if (!nanosecondExponent(unit, exponent))
        return 0;
    std::string::size_type i = value.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (value[i] == '-' || value[i] == '+')
        negative = value[i++] == '-';
    std::string digits;
    int integerDigits = -1;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && integerDigits < 0) {
            integerDigits = static_cast<int>(digits.size());
        } else if (c != ',') {
            break;
        }
    }
    if (integerDigits < 0)
        integerDigits = static_cast<int>(digits.size());
    // The digits before the shifted point are whole nanoseconds; the first
    // one after it rounds them.
    const int point = integerDigits + exponent;
    std::int64_t whole = 0;
    bool saturated = false;
    for (int d = 0; d < point; ++d) {
        const int digit = d < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(d)] - '0' : 0;
        if (whole > (INT_MAX - digit) / 10) {
            saturated = true;
            break;
        }
        whole = whole * 10 + digit;
    }
    if (!saturated && point >= 0 && point < static_cast<int>(digits.size())
        && digits[static_cast<std::size_t>(point)] >= '5')
        saturated = ++whole > INT_MAX;
    // From about 2.1 s of simulated time on the count leaves the int range;
    // the largest value is a truer answer than a wrapped one.
    if (saturated)
        return negative ? INT_MIN : INT_MAX;
    return static_cast<int>(negative ? -whole : whole);
}

CWaveformsManager::CWaveformsManager(IAccessor* accessor) : m_accessor(accessor) {}

CWaveformsManager::~CWaveformsManager() {}

ISimulatorProcess* CWaveformsManager::backEnd() { return m_accessor ? m_accessor->getSimulatorProcess() : nullptr; }

void CWaveformsManager::onSimulationStarted() {}

const std::set<std::string>& CWaveformsManager::traceSignals(const std::vector<std::string>& names,
                                                             const std::string& fileBase)
{
    ISimulatorProcess* process = backEnd();
    // The result is a reference, so the empty answer must be a member that lives as long as the
    // manager; a local set would be gone on return.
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
    // Each link from the plug-in to the time object may be missing, and any gap gives 0, the same
    // answer as at the start of a simulation.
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

// Returns a copy of the list, so a later loadWaveforms does not disturb a caller still walking
// through it.
CWaveformsManager::ItemList CWaveformsManager::getItems() const { return m_items; }

} // namespace NHdl
