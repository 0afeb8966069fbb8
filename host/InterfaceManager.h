#pragma once
// The host's interface manager: factories registered by name. Provided by
// the host library; the plug-in only registers "ITrel" and looks up
// "IHdlProject".

#include <string>

namespace ZebD {

class Interface {
public:
    virtual std::string getInfo();          // slot 0
    virtual ~Interface();                   // slot 1
};

class InterfaceFactory {
public:
    InterfaceFactory();
    InterfaceFactory(const InterfaceFactory&);
    InterfaceFactory& operator=(const InterfaceFactory&);
    virtual ~InterfaceFactory();                          // slot 0
    virtual Interface* createInterface() = 0;             // slot 1
    virtual void releaseInterface(Interface* object) = 0; // slot 2
};

class InterfaceManager {
public:
    static InterfaceManager& instance();

    void registerInterface(const std::string& name, InterfaceFactory* factory);
    void unRegisterInterface(const std::string& name);
    // Null when nobody registered the name.
    InterfaceFactory* getFactory(const std::string& name) const;

    InterfaceManager(const InterfaceManager&) = delete;
    InterfaceManager& operator=(const InterfaceManager&) = delete;

private:
    InterfaceManager();
    ~InterfaceManager();
    struct Impl;
    Impl* impl_;
};

} // namespace ZebD
