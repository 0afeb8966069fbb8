#include "plugin/ITrelFactory.h"

#include "plugin/TrelFactory.h"

namespace NHdl {

ITrelFactory::ITrelFactory() {}
ITrelFactory::ITrelFactory(const ITrelFactory& other) : ZebD::InterfaceFactory(other) {}

ITrelFactory& ITrelFactory::operator=(const ITrelFactory& other)
{
    ZebD::InterfaceFactory::operator=(other);
    return *this;
}

ITrelFactory::~ITrelFactory() {}

// One factory for the life of the library. Only the host's user-interface
// thread calls this, so the static needs no lock. If building throws, the
// pointer stays empty and the next call tries again.
boost::shared_ptr<ITrelFactory> ITrelFactory::create()
{
    static boost::shared_ptr<ITrelFactory> factory;
    if (!factory)
        factory.reset(new CTrelFactory);
    return factory;
}

} // namespace NHdl
