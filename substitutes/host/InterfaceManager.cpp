/*
 * Maps interface names to factories in one process-wide table, so that a factory can be found by
 * name alone. The table holds plain pointers and never deletes a factory, so it must be
 * unregistered before it is destroyed.
 */
#include "host/InterfaceManager.h"

#include <map>

namespace ZebD {

std::string Interface::getInfo() { return std::string(); }
Interface::~Interface() {}

InterfaceFactory::InterfaceFactory() {}
InterfaceFactory::InterfaceFactory(const InterfaceFactory&) {}
InterfaceFactory& InterfaceFactory::operator=(const InterfaceFactory&) { return *this; }
InterfaceFactory::~InterfaceFactory() {}

struct InterfaceManager::Impl {
    std::map<std::string, InterfaceFactory*> factories;
};

InterfaceManager::InterfaceManager() : m_impl(new Impl) {}
InterfaceManager::~InterfaceManager() {}

InterfaceManager& InterfaceManager::instance()
{
    // Never destroyed: factories unregister from static destructors of
    // other libraries, which may run after ours.
    static InterfaceManager* manager = new InterfaceManager;
    return *manager;
}

void InterfaceManager::registerInterface(const std::string& name, InterfaceFactory* factory)
{
    // A second registration under the same name replaces the first, which is not remembered.
    m_impl->factories[name] = factory;
}

void InterfaceManager::unRegisterInterface(const std::string& name)
{
    m_impl->factories.erase(name);
}

InterfaceFactory* InterfaceManager::getFactory(const std::string& name) const
{
    std::map<std::string, InterfaceFactory*>::const_iterator it = m_impl->factories.find(name);
    // An unknown name gives null, and looking it up adds no entry.
    return it == m_impl->factories.end() ? nullptr : it->second;
}

} // namespace ZebD
