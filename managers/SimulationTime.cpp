/*
 * Holds the latest simulator time as three texts, which assign replaces together and toString
 * joins for display.
 */
#include "managers/SimulationTime.h"

namespace NHdl {

CSimulationTime::CSimulationTime() {}

CSimulationTime::~CSimulationTime() {}

std::string CSimulationTime::toString()
{
    // No reading yet (or an unreadable one): nothing to print at all.
    if (m_value.empty())
        return std::string();
    // For example "10", "ns" and "2" give "10 ns + 2".
    return m_value + " " + m_unit + " + " + m_delta;
}

std::string CSimulationTime::getValue() { return m_value; }

std::string CSimulationTime::getUnit() { return m_unit; }

std::string CSimulationTime::getDelta() { return m_delta; }

void CSimulationTime::assign(const SCurrentTime& time)
{
    // An unreadable time empties all three texts, so an old reading cannot pass for the current
    // one.
    if (!time.valid) {
        m_value.clear();
        m_unit.clear();
        m_delta.clear();
        return;
    }
    m_value = time.time;
    m_unit = time.unit;
    m_delta = time.delta;
}

} // namespace NHdl
