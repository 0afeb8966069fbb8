/*
 * Holds the state of one breakpoint and nothing more: no setter talks to the simulator or raises
 * an event. Whoever changes the enabled flag or the number must keep the two in step with the
 * simulator.
 */
#include "managers/Breakpoint.h"

namespace NHdl {

CBreakpoint::CBreakpoint(const SFileLine& place)
    : m_line(place.line),
      m_file(place.file),
      m_createdEnabled(place.enabled),
      m_enabled(place.enabled),
      m_number(-1)
{
}

CBreakpoint::CBreakpoint(const SBreakpointInfo& info)
    : m_line(info.line),
      m_file(info.file),
      m_createdEnabled(true),
      m_enabled(true),
      m_number(info.number)
{
}

CBreakpoint::~CBreakpoint() {}

int CBreakpoint::getLine() { return m_line; }

std::string CBreakpoint::getFile() { return m_file; }

bool CBreakpoint::isEnabled() { return m_enabled; }

void CBreakpoint::setLine(int line) { m_line = line; }

void CBreakpoint::setFile(const std::string& file) { m_file = file; }

void CBreakpoint::setEnabled(bool enabled) { m_enabled = enabled; }

int CBreakpoint::getNumber() { return m_number; }

void CBreakpoint::setNumber(int number) { m_number = number; }

SFileLine CBreakpoint::getFileLine()
{
    SFileLine place;
    place.line = m_line;
    place.file = m_file;
    // Later setEnabled calls do not show here; isEnabled gives the present state.
    place.enabled = m_createdEnabled;
    return place;
}

} // namespace NHdl
