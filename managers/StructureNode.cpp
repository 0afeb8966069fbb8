/*
 * Carries a scope's name and declared type, and cuts a root name out of a scope path.
 */
#include "managers/StructureNode.h"

namespace NHdl {

CStructureNode::CStructureNode(const std::string& name, const std::string& declaredType)
    : m_name(name), m_declaredType(declaredType)
{
}

std::string CStructureNode::getName() { return m_name; }

std::string CStructureNode::getDeclaredType() { return m_declaredType; }

std::string rootScopeName(const std::string& entry, const std::string& separators)
{
    if (separators.empty())
        return entry;
    // With "/" as separator, "/top/u1" gives "/top" and "top/u1" gives "top".
    const std::string::size_type cut = entry.find_first_of(separators, 1);
    return cut == std::string::npos ? entry : entry.substr(0, cut);
}

} // namespace NHdl
