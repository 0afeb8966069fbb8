#pragma once
// Environment variables a test sets or removes for as long as it needs
// them: the guard puts back what was there before, in reverse order, so a
// later test finds the environment the program started with.

#include <string>
#include <vector>

namespace NHdl {
namespace support {

class CEnvironmentGuard {
public:
    CEnvironmentGuard() = default;
    CEnvironmentGuard(const std::string& name, const std::string& value) { set(name, value); }
    ~CEnvironmentGuard();
    CEnvironmentGuard(const CEnvironmentGuard&) = delete;
    CEnvironmentGuard& operator=(const CEnvironmentGuard&) = delete;

    // Windows cannot hold an empty value: there set(name, "") removes it.
    CEnvironmentGuard& set(const std::string& name, const std::string& value);
    CEnvironmentGuard& unset(const std::string& name);

private:
    struct SEarlier {
        std::string name;
        bool present;
        std::string value;
    };
    void remember(const std::string& name);
    std::vector<SEarlier> m_earlier;
};

// The platform's own calls; what they change, child processes inherit.
void setEnvironmentVariable(const std::string& name, const std::string& value);
void unsetEnvironmentVariable(const std::string& name);

} // namespace support
} // namespace NHdl
