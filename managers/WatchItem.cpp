/*
 * Holds one watched name, fixed when the item is made.
 */
#include "managers/WatchItem.h"

namespace NHdl {

CWatchItem::CWatchItem(const std::string& name) : m_name(name) {}

std::string CWatchItem::getName() { return m_name; }

} // namespace NHdl
