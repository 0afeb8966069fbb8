#include "plugin/TrelFactory.h"

#include "host/InterfaceManager.h"
#include "plugin/Trel.h"

namespace NHdl {

CTrelFactory::CTrelFactory() : trel_(new CTrel)
{
    ZebD::InterfaceManager::instance().registerInterface("ITrel", this);
}

// Unregistered first, so that nobody can reach the root while its
// managers go away.
CTrelFactory::~CTrelFactory()
{
    ZebD::InterfaceManager::instance().unRegisterInterface("ITrel");
    trel_.reset();
}

ZebD::Interface* CTrelFactory::createInterface()
{
    ITrel* root = trel_.get();
    return root;
}

void CTrelFactory::releaseInterface(ZebD::Interface*) {}

} // namespace NHdl
