// Ports whose actual is an element, a slice or a field of a signal
// (internal): the port has a net of its own, kept equal to that part within
// the cycle in which either side changes (in: whole to port, out: port to
// whole, inout: both ways).
#pragma once

#include "substitutes/hdlmodel/Design.h"

#include <cstddef>
#include <map>
#include <vector>

namespace hdlmodel {

class Kernel;

struct PartLink {
    Net* whole = nullptr;
    Net* port = nullptr;
    std::vector<std::size_t> path; // element or field positions, outermost first
    bool bits = false;             // then the elements bitPos.. of a vector
    bool single = false;           // one element of the vector, not a slice
    std::size_t bitPos = 0, bitCount = 0;
    bool toPort = false, toWhole = false;
};

// The part of `whole` the link names; none when the value has no such part.
Value readPart(const PartLink& link, const Value& whole);
// Puts `part` there; false when nothing changed or there is no such part.
bool writePart(const PartLink& link, Value& whole, const Value& part);

class PartLinks {
public:
    void add(const PartLink& link);
    const std::vector<PartLink>& links() const { return links_; }
    // Within one cycle, carries the events of linked nets to their partners.
    void propagate(std::vector<Net*>& events, Kernel& kernel);

private:
    std::vector<PartLink> links_;
    std::map<const Net*, std::vector<std::size_t>> linksOf_; // both nets of a link → its index
};

} // namespace hdlmodel
