/*
 * Combines the values that several drivers put on one net into the one value the net shows.
 * updateSources first moves each driver's due transactions into that driver's value, then hands
 * the net to resolveSources, which goes element by element over the drivers whose mask covers it.
 * sourceOf is where a driver gets its own source while the design runs: a net stays on the single
 * waveform in net.drivers until a second owner turns up, and then that waveform moves into the
 * first source.
 */
#include "substitutes/hdlmodel/Resolution.h"

#include <cstring>

namespace hdlmodel {

namespace {

// The std_logic resolution table over "UX01ZWLH-".
char resolveBits(char a, char b)
{
    static const char* const order = "UX01ZWLH-";
    // Nine rows of nine columns in the order of the string above; the tenth char holds each row's
    // terminator. '0' with 'Z' gives '0', '0' with '1' gives 'X', 'L' with 'H' gives 'W'.
    static const char table[9][10] = {
        "UUUUUUUUU", // U
        "UXXXXXXXX", // X
        "UX0X0000X", // 0
        "UXX11111X", // 1
        "UX01ZWLHX", // Z
        "UX01WWWWX", // W
        "UX01LWLWX", // L
        "UX01HWWHX", // H
        "UXXXXXXXX", // -
    };
    const char* pa = std::strchr(order, a);
    const char* pb = std::strchr(order, b);
    // strchr finds the terminator when asked for a zero char, so zero is tested apart; as a row
    // index it would be 9, past the table.
    if (!pa || !pb || !a || !b)
        return 'X';
    return table[pa - order][pb - order];
}

// One element of two overlapping drivers, resolved.
Value resolveElement(const Value& a, const Value& b)
{
    if (a.kind == Value::Kind::Logic && b.kind == Value::Kind::Logic)
        return Value::logic(resolveBits(a.s.empty() ? 'X' : a.s[0], b.s.empty() ? 'X' : b.s[0]));
    if (a.kind == Value::Kind::Vector && b.kind == Value::Kind::Vector && a.s.size() == b.s.size()) {
        Value r = a;
        for (std::size_t k = 0; k < r.s.size(); ++k)
            r.s[k] = resolveBits(a.s[k], b.s[k]);
        return r;
    }
    if (a.kind == Value::Kind::Array && b.kind == Value::Kind::Array && a.elems.size() == b.elems.size()) {
        Value r = a;
        for (std::size_t k = 0; k < r.elems.size(); ++k)
            r.elems[k] = resolveElement(a.elems[k], b.elems[k]);
        return r;
    }
    // Values of different kinds or sizes, and kinds not handled above such as records, are not
    // merged: the second one is taken whole.
    return b;
}

} // namespace

bool resolvedType(const Type* t)
{
    if (!t)
        return false;
    if (t->verilog)
        return false; // Verilog wires are told apart by their declaration
    // The base name is tested too, so that a subtype or derived type of std_logic still counts.
    if (t->kind == TypeKind::Logic)
        return t->name == "std_logic" || t->baseName == "std_logic";
    if (t->kind == TypeKind::LogicVector)
        return t->baseName == "std_logic_vector" || t->baseName == "unsigned" || t->baseName == "signed";
    if (t->kind == TypeKind::Array)
        return resolvedType(t->element);
    return false;
}

std::size_t elementCount(const Value& v)
{
    if (v.kind == Value::Kind::Vector)
        return v.s.size();
    if (v.kind == Value::Kind::Array)
        return v.elems.size();
    return 1;
}

Value resolveSources(const Net& net)
{
    // Starting from the present value lets elements without a driver keep what they hold.
    Value out = net.value;
    const std::size_t n = elementCount(out);
    for (std::size_t k = 0; k < n; ++k) {
        bool any = false;
        Value v;
        char bit = 0;
        for (const NetSource& src : net.sources) {
            // A mask shorter than the value means the driver does not drive the elements beyond
            // it.
            if (k >= src.mask.size() || !src.mask[k])
                continue;
            if (out.kind == Value::Kind::Vector) {
                const char c = k < src.value.s.size() ? src.value.s[k] : 'X';
                // On an unresolved net the last source in the list that drives the element wins.
                bit = any ? (net.resolved ? resolveBits(bit, c) : c) : c;
            } else if (out.kind == Value::Kind::Array) {
                const Value& e = k < src.value.elems.size() ? src.value.elems[k] : Value();
                v = any && net.resolved ? resolveElement(v, e) : e;
            } else {
                v = any && net.resolved ? resolveElement(v, src.value) : src.value;
            }
            any = true;
        }
        if (!any)
            continue; // no driver: the element keeps its value
        if (out.kind == Value::Kind::Vector)
            out.s[k] = bit;
        else if (out.kind == Value::Kind::Array)
            out.elems[k] = v;
        else
            out = v;
    }
    return out;
}

Value updateSources(Net& net, Time now)
{
    for (NetSource& src : net.sources) {
        std::size_t taken = 0;
        // The loop ends at the first later transaction, so the waveform has to be in time order.
        // Of several due ones the last gives the value.
        for (const Transaction& t : src.waveform) {
            if (t.time > now)
                break;
            src.value = t.value;
            ++taken;
        }
        src.waveform.erase(src.waveform.begin(), src.waveform.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    return resolveSources(net);
}

NetSource* sourceOf(Net& net, const void* owner, bool* clash)
{
    *clash = false;
    if (net.sources.empty()) {
        // Null tells the caller to use net.drivers. A net where the last write wins stays there
        // for any number of owners, and its soleOwner is left alone.
        if (net.lastWins || !net.soleOwner || net.soleOwner == owner) {
            if (!net.lastWins)
                net.soleOwner = owner;
            return nullptr;
        }
        // A second driver seen only now (a signal parameter of a procedure):
        // the first keeps what it has projected.
        *clash = !net.resolved && !net.multiReported;
        NetSource first;
        first.owner = net.soleOwner;
        first.mask.assign(elementCount(net.value), true);
        first.value = net.value;
        first.waveform = std::move(net.drivers);
        net.drivers.clear();
        net.sources.push_back(std::move(first));
    }
    for (NetSource& src : net.sources)
        if (src.owner == owner)
            return &src;
    NetSource added;
    added.owner = owner;
    added.mask.assign(elementCount(net.value), true);
    // The new driver covers every element and contributes the net's initial value, if it has one,
    // until its first transaction is due.
    added.value = net.initial.isNone() ? net.value : net.initial;
    net.sources.push_back(std::move(added));
    return &net.sources.back();
}

} // namespace hdlmodel
