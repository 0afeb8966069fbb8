#pragma once

namespace NHdl {

// Marks the object that creates and owns the managers; it has nothing to
// offer but its identity.
class ITrelCreator {
protected:
    ~ITrelCreator() {}
};

} // namespace NHdl
