#pragma once
// Host objects that only pass through events as arguments.

namespace NHdl {

class IHdlItemsCollector {
public:
    virtual ~IHdlItemsCollector() {}
};

class IHdlPropertiesSupport {
public:
    virtual ~IHdlPropertiesSupport() {}
};

class CHdlPropertiesProvider {
public:
    virtual ~CHdlPropertiesProvider() {}
};

} // namespace NHdl
