#pragma once
// The plug-in's one exported entry point.

#include "host/InterfaceManager.h"
#include "plugin/Export.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class TREL_EXPORT ITrelFactory : public ZebD::InterfaceFactory {
public:
    ITrelFactory();
    ITrelFactory(const ITrelFactory& other);
    ITrelFactory& operator=(const ITrelFactory& other);
    virtual ~ITrelFactory();

    // The first call builds the single factory, which registers "ITrel";
    // every call returns it.
    static boost::shared_ptr<ITrelFactory> create();
};

} // namespace NHdl
