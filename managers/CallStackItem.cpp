/*
 * Copies scope, file and line out of the frame when constructed, so the item needs neither frame
 * nor simulator afterwards.
 */
#include "managers/CallStackItem.h"

namespace NHdl {

CCallStackItem::CCallStackItem(const SBoolStrIntStr& frame)
    : m_file(frame.file), m_line(frame.line), m_scope(frame.scope)
{
}

CCallStackItem::~CCallStackItem() {}

std::string CCallStackItem::getScope() { return m_scope; }

std::string CCallStackItem::getFile() { return m_file; }

int CCallStackItem::getLine() { return m_line; }

} // namespace NHdl
