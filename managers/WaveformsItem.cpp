/*
 * Holds one traced-signal name, fixed when the item is made.
 */
#include "managers/WaveformsItem.h"

namespace NHdl {

CWaveformsItem::CWaveformsItem(const std::string& name) : m_name(name) {}

std::string CWaveformsItem::getName() { return m_name; }

} // namespace NHdl
