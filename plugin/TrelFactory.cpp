#include "plugin/TrelFactory.h"

#include "host/InterfaceManager.h"
#include "plugin/Trel.h"

namespace NHdl {

CTrelFactory::CTrelFactory() : m_trel(new CTrel)
{
    ZebD::InterfaceManager::instance().registerInterface("ITrel", this);
}

// Unregistered first, so that nobody can reach the root while its
// managers go away.
CTrelFactory::~CTrelFactory()
{
    ZebD::InterfaceManager::instance().unRegisterInterface("ITrel");
    m_trel.reset();
}

ZebD::Interface* CTrelFactory::createInterface()
{
    ITrel* root = m_trel.get();
    return root;
}

void CTrelFactory::releaseInterface(ZebD::Interface*) {}

} // namespace NHdl
