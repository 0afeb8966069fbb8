// Where the first entry of each name stands in a list of a scope (its
// objects, child instances, processes), so that a path finds its part
// without walking the list.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace hdlmodel {

class NameIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // A name given again keeps the position of its first entry.
    void add(const std::string& name, std::size_t position) { positions_.emplace(name, position); }
    // The position of the first entry of that name; npos when none has it.
    std::size_t find(const std::string& name) const
    {
        const auto it = positions_.find(name);
        return it == positions_.end() ? npos : it->second;
    }

private:
    std::unordered_map<std::string, std::size_t> positions_;
};

} // namespace hdlmodel
