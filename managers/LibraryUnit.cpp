/*
 * Holds copies of one unit record's kind, name and secondary units, so the getters answer without
 * asking the simulator again.
 */
#include "managers/LibraryUnit.h"

namespace NHdl {

CLibraryUnit::CLibraryUnit(const SLibraryUnit& unit)
    : m_kind(unit.kind), m_name(unit.name), m_secondaryUnits(unit.secondaryUnits)
{
}

CLibraryUnit::~CLibraryUnit() {}

std::string CLibraryUnit::getName() { return m_name; }

EUnitKind CLibraryUnit::getKind() { return m_kind; }

std::vector<std::string> CLibraryUnit::getSecondaryUnits() { return m_secondaryUnits; }

} // namespace NHdl
