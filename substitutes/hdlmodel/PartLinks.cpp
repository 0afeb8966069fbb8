#include "substitutes/hdlmodel/PartLinks.h"

#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Resolution.h"

#include <algorithm>

namespace hdlmodel {

void PartLinks::add(const PartLink& link)
{
    links_.push_back(link);
    linksOf_[link.whole].push_back(links_.size() - 1);
    linksOf_[link.port].push_back(links_.size() - 1);
}

Value readPart(const PartLink& link, const Value& whole)
{
    const Value* v = &whole;
    for (std::size_t pos : link.path) {
        if (pos >= v->elems.size())
            return Value();
        v = &v->elems[pos];
    }
    if (!link.bits)
        return *v;
    if (v->kind != Value::Kind::Vector || link.bitPos + link.bitCount > v->s.size())
        return Value();
    if (link.single)
        return Value::logic(v->s[link.bitPos]);
    const Type* pt = link.port ? link.port->type : nullptr;
    return Value::vector(v->s.substr(link.bitPos, link.bitCount), pt && pt->isVector() ? pt : nullptr);
}

bool writePart(const PartLink& link, Value& whole, const Value& part)
{
    Value* v = &whole;
    for (std::size_t pos : link.path) {
        if (pos >= v->elems.size())
            return false;
        v = &v->elems[pos];
    }
    if (!link.bits) {
        const Value nv = v->type && v->kind != Value::Kind::Int ? convertTo(part, *v->type) : part;
        if (v->sameAs(nv))
            return false;
        *v = nv;
        return true;
    }
    if (v->kind != Value::Kind::Vector || link.bitPos + link.bitCount > v->s.size())
        return false;
    std::string bits = part.kind == Value::Kind::Vector || part.kind == Value::Kind::Logic ? part.s : std::string();
    if (bits.size() < link.bitCount) // a narrower Verilog port
        bits = std::string(link.bitCount - bits.size(), '0') + bits;
    bits = bits.substr(bits.size() - link.bitCount);
    if (v->s.compare(link.bitPos, link.bitCount, bits) == 0)
        return false;
    v->s.replace(link.bitPos, link.bitCount, bits);
    return true;
}

// A change of either side of a link is an event of the other side in the
// same cycle, as if they were one signal; chains (adder carries) settle here.
void PartLinks::propagate(std::vector<Net*>& events, Kernel& kernel)
{
    if (links_.empty())
        return;
    // A net changed again after its links were carried goes round once more.
    std::vector<Net*> work = events;
    auto change = [&](Net& n, const Value& v) {
        // a net with an event of this cycle is listed already
        const bool listed = n.eventCycle == kernel.cycle();
        if (!listed)
            n.lastValue = n.value;
        n.value = v;
        kernel.markEvent(n, events);
        work.push_back(&n);
        kernel.notifyChange(n);
    };
    // Every step changes a value; a bound keeps a loop of links from hanging.
    for (std::size_t k = 0; k < work.size() && k < 1000000; ++k) {
        Net* n = work[k];
        auto it = linksOf_.find(n);
        if (it == linksOf_.end())
            continue;
        for (std::size_t index : it->second) {
            const PartLink& l = links_[index];
            if (l.whole == n && l.toPort) {
                Value part = readPart(l, n->value);
                if (l.port->type)
                    part = convertTo(part, *l.port->type);
                if (!part.sameAs(l.port->value))
                    change(*l.port, part);
            } else if (l.port == n && l.toWhole && !l.whole->sources.empty()) {
                // one of several drivers of the whole: its part, then the resolution
                bool clash = false; // a link is a driver known since the load
                NetSource* src = sourceOf(*l.whole, &l, &clash);
                if (!src || !writePart(l, src->value, n->value))
                    continue;
                const Value nv = resolveSources(*l.whole);
                if (!nv.sameAs(l.whole->value))
                    change(*l.whole, nv);
            } else if (l.port == n && l.toWhole) {
                Value nv = l.whole->value;
                if (!writePart(l, nv, n->value))
                    continue;
                // Transactions already projected for the whole keep this part too.
                for (Transaction& t : l.whole->drivers)
                    writePart(l, t.value, n->value);
                change(*l.whole, nv);
            }
        }
    }
}

} // namespace hdlmodel
