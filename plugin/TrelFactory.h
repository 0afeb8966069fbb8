#pragma once

#include "plugin/ITrelFactory.h"

#include <boost/shared_ptr.hpp>

namespace NHdl {

class CTrel;

// The single factory: owns the root and stands for it under "ITrel".
class CTrelFactory : public ITrelFactory {
public:
    // Builds the root, then registers "ITrel".
    CTrelFactory();
    // Unregisters "ITrel", then releases the root.
    ~CTrelFactory() override;
    CTrelFactory(const CTrelFactory&) = delete;
    CTrelFactory& operator=(const CTrelFactory&) = delete;

    // The root's ITrel part; the same object on every call.
    ZebD::Interface* createInterface() override;
    // The factory keeps owning the root: nothing to give back.
    void releaseInterface(ZebD::Interface* object) override;

private:
    boost::shared_ptr<CTrel> m_trel;
};

} // namespace NHdl
