// Attributes: of signals ('event, 'last_value), of scalar types ('image,
// 'pos, 'val, 'succ, 'value ...) and of arrays and vectors ('length,
// 'left, 'range ...).
#include "substitutes/hdlmodel/Evaluator.h"

#include "substitutes/hdlmodel/Kernel.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace hdlmodel {

// The attributes of a signal over time: S'stable(T) (no event for T; at
// T = 0, none in this cycle), S'quiet(T) (no transaction), S'delayed(T),
// S'active, S'last_event and S'last_active (time'high when none came).
Value Evaluator::signalAttribute(const Expr& e, const Net& net, ProcessInst& p)
{
    const std::string& a = e.name;
    // The time is read once, so the ages worked out below are measured from the same moment.
    const Time now = kernel_.now();
    Time t = 0;
    // An argument is evaluated only when one is written. Without it t stays 0, and 'stable or
    // 'quiet then asks no more than whether something happened in this cycle.
    if (!e.args.empty())
        t = kernel_.roundDelay(kernel_.delayOf(eval(*e.args[0], p)));
    if (a == "delayed")
        return kernel_.delayedValue(net, t);
    // Activity is judged by cycle number and not by time, because several cycles can run at the
    // same time value.
    if (a == "active")
        return Value::boolean(net.activeCycle == kernel_.cycle());
    // 'stable and 'last_event go by events, 'quiet and 'last_active by transactions. The one flag
    // picks both the time and the cycle that are compared below.
    const bool events = a == "stable" || a == "last_event";
    const Time last = events ? net.lastEventTime : net.lastActiveTime;
    // A negative time marks a net on which nothing has happened yet. It must be tested before the
    // subtraction, which would otherwise give an age greater than now.
    if (a == "last_event" || a == "last_active")
        return Value::time(last < 0 ? INT64_MAX : now - last);
    const bool thisCycle = events ? net.eventCycle == kernel_.cycle() : net.activeCycle == kernel_.cycle();
    // With now = 10 and last = 4 the age is 6, so T = 5 gives true and T = 7 gives false. An event
    // in an earlier cycle of the same time has age 0 and passes for T = 0; for the current cycle
    // it is !thisCycle that makes the answer false.
    return Value::boolean(!thisCycle && (last < 0 || now - last >= t));
}

// Resolves the prefix to a type, a net and a value, whichever of them exist, and then tries the
// attribute names in turn. Signal attributes come first, then those of scalar types, then bounds
// and lengths. A case that does not apply falls through to the next, and what is left at the end
// is reported as unsupported, so the order of the tests matters.
Value Evaluator::attribute(const Expr& e, ProcessInst& p)
{
    const std::string& a = e.name;
    const Type* type = nullptr;
    Value value;
    Net* net = nullptr;
    if (e.prefix) {
        // A plain name is looked up and not evaluated, since evaluation would yield just a value
        // and lose the net that the signal attributes need.
        if (e.prefix->kind == ExprKind::Name) {
            Ref r = lookup(e.prefix->name, p);
            if (r.kind == Ref::Kind::Object) {
                type = r.object->type;
                net = r.object->net;
                // The current value of a signal is held by its net; the object's own value counts
                // only where there is no net.
                value = net ? net->value : r.object->value;
            } else if (r.kind == Ref::Kind::Local) {
                type = r.local->type;
                net = r.local->net;
                value = net ? net->value : r.local->value;
            } else if (r.kind == Ref::Kind::Type) {
                type = r.type;
            } else {
                // The name is none of the design's objects, locals or types, so it is tried as a
                // predefined type. Because this comes after the lookup, a declaration of the same
                // name wins.
                const std::string& tn = e.prefix->name;
                if (tn == "integer" || tn == "natural" || tn == "positive")
                    type = types_.builtin(TypeKind::Integer, tn);
                else if (tn == "time")
                    type = types_.builtin(TypeKind::Time, "time");
                else if (tn == "boolean")
                    type = types_.builtin(TypeKind::Boolean, "boolean");
                else if (tn == "real")
                    type = types_.builtin(TypeKind::Real, "real");
                else if (tn == "std_logic" || tn == "std_ulogic" || tn == "bit" || tn == "character")
                    type = types_.builtin(TypeKind::Logic, tn);
                else {
                    reporter_.runtimeError(p, e.line, "Unknown identifier \"" + tn + "\".");
                    return Value();
                }
            }
        } else {
            // A prefix such as a call or an element has a value and perhaps a type, but no net, so
            // 'event on it is false.
            value = eval(*e.prefix, p);
            type = value.type;
        }
    }
    // Something that is not a signal has no events, and the answer is false without an error.
    if (a == "event")
        return Value::boolean(net && net->eventCycle == kernel_.cycle());
    // Without a net these names match nothing further down and end in the error at the bottom.
    if (net && (a == "stable" || a == "quiet" || a == "delayed" || a == "active" || a == "last_event"
                || a == "last_active"))
        return signalAttribute(e, *net, p);
    // For a variable or constant the present value stands in for the last one.
    if (a == "last_value")
        return net ? net->lastValue : value;
    if (a == "image" || a == "to_string") {
        // Both forms are served: T'image(x) evaluates the argument with T as the expected type,
        // while x'image uses the prefix's own value.
        Value v = e.args.empty() ? value : eval(*e.args[0], p, type);
        // imageText receives nothing but the value, so the prefix's type has to travel inside it.
        if (type && type->kind == TypeKind::Enum && v.kind == Value::Kind::Enum)
            v.type = type;
        // The image of a character literal keeps its apostrophes: '0', as
        // the literals of enumeration types declared in the design do.
        if (a == "image" && v.kind == Value::Kind::Logic)
            return Value::string("'" + formatValue(v) + "'");
        return Value::string(imageText(v));
    }
    // The type of the prefix is not consulted here; the argument's integer value is the position.
    if (a == "pos" && !e.args.empty())
        return Value::integer(toInteger(eval(*e.args[0], p)));
    if (a == "val" && !e.args.empty() && type && type->kind == TypeKind::Enum)
        return Value::enumeration(toInteger(eval(*e.args[0], p)), type);
    if (a == "val" && !e.args.empty() && type && type->kind == TypeKind::Integer)
        return Value::integer(toInteger(eval(*e.args[0], p)));
    if ((a == "succ" || a == "pred" || a == "leftof" || a == "rightof") && !e.args.empty() && type
        && (type->kind == TypeKind::Enum || type->kind == TypeKind::Integer)) {
        const Value v = eval(*e.args[0], p, type);
        const bool isEnum = type->kind == TypeKind::Enum;
        const std::int64_t low = isEnum ? 0 : type->low;
        // Positions of an enumeration run from 0 to the number of literals less one; an integer
        // type brings its own bounds.
        const std::int64_t high = isEnum ? static_cast<std::int64_t>(type->literals.size()) - 1 : type->high;
        // enumerations ascend; leftof and rightof follow an integer range's direction
        const bool descending = !isEnum && type->downto && type->high != INT32_MAX; // a range made "a downto b"
        int step = (a == "succ" || a == "rightof") ? 1 : -1;
        // In a range 7 downto 0, the left neighbour of 5 is 6 and the right one is 4, so the step
        // turns round for these two. 'succ and 'pred follow the value and keep their sign.
        if (descending && (a == "leftof" || a == "rightof"))
            step = -step;
        // The sum is made in 64 bits, so a step beyond 2147483647 fails the range test instead of
        // wrapping.
        const std::int64_t pos = (isEnum ? v.i : toInteger(v)) + step;
        // After the error the argument is returned unchanged, so the caller still has a value of
        // the type.
        if (pos < low || pos > high) {
            reporter_.runtimeError(p, e.line, "Attribute '" + a + " of " + formatValue(v) + " is out of the range of the type.");
            return v;
        }
        return isEnum ? Value::enumeration(pos, type) : Value::integer(pos);
    }
    if (a == "value" && !e.args.empty() && type) {
        // t'value("busy"), integer'value(" 42 ")
        std::string text = eval(*e.args[0], p).s;
        const std::size_t b = text.find_first_not_of(" \t");
        const std::size_t f = text.find_last_not_of(" \t");
        // " 42 " has b = 1 and f = 2, which gives "42". Text of blanks alone has no first
        // character to cut from and becomes empty.
        text = b == std::string::npos ? std::string() : text.substr(b, f - b + 1);
        if (type->kind == TypeKind::Enum) {
            std::string lower;
            for (char c : text)
                lower += c == '\'' ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The index of the matching literal is its position, which is what an enumeration
            // value stores.
            for (std::size_t k = 0; k < type->literals.size(); ++k)
                if (type->literals[k] == lower)
                    return Value::enumeration(static_cast<std::int64_t>(k), type);
        } else if (type->kind == TypeKind::Integer && !text.empty()) {
            char* end = nullptr;
            const long long n = std::strtoll(text.c_str(), &end, 10);
            // The number must reach the end of the text: "42x" stops at the x and is refused.
            // Empty text is kept out by the test above, because strtoll would stop at its
            // terminator at once and it would pass as 0.
            if (end && *end == '\0')
                return Value::integer(n);
        } else if (type->kind == TypeKind::Boolean && (text == "true" || text == "false" || text == "TRUE" || text == "FALSE")) {
            return Value::boolean(text == "true" || text == "TRUE");
        }
        reporter_.runtimeError(p, e.line, "\"" + text + "\" is not a value of the type for 'value.");
        return Value();
    }
    if (type && type->isArray() && type->dimensions == 2 && !e.args.empty()
        && toInteger(eval(*e.args[0], p)) == 2 && type->element) {
        // a'length(2), a'range(2): the rows' index
        type = type->element;
        // The first row stands for the rest, as its size is what an unconstrained row type is
        // measured by. With type and value both moved one level in, the code below needs no notion
        // of dimensions.
        value = value.elems.empty() ? Value() : value.elems[0];
    }
    if (type && type->isArray()) {
        // An unconstrained array takes its bounds from the value, counted from 0: four elements
        // give left 0, right 3 and length 4, and an empty one gives right -1 and length 0.
        const bool known = !type->unconstrained;
        const int left = known ? type->left : 0;
        const int right = known ? type->right : static_cast<int>(value.elems.size()) - 1;
        if (a == "length") return Value::integer(known ? type->length() : static_cast<std::int64_t>(value.elems.size()));
        if (a == "left") return Value::integer(left);
        if (a == "right") return Value::integer(right);
        if (a == "high") return Value::integer(std::max(left, right));
        if (a == "low") return Value::integer(std::min(left, right));
    }
    // A vector without bounds of its own is treated as width - 1 downto 0, so eight elements have
    // left 7 and right 0.
    const bool vector = (type && type->isVector() && !type->unconstrained);
    const int width = vector ? type->width() : static_cast<int>(value.s.size());
    if (a == "length")
        return Value::integer(type && type->isVector() ? width : static_cast<std::int64_t>(value.s.size()));
    if (a == "left" || a == "right" || a == "high" || a == "low") {
        if (type && type->kind == TypeKind::Integer)
            return Value::integer(a == "left" || a == "low" ? type->low : type->high);
        if (type && type->kind == TypeKind::Enum) {
            const std::int64_t last = static_cast<std::int64_t>(type->literals.size()) - 1;
            return Value::enumeration(a == "left" || a == "low" ? 0 : last, type);
        }
        int left = vector ? type->left : width - 1, right = vector ? type->right : 0;
        if (a == "left") return Value::integer(left);
        if (a == "right") return Value::integer(right);
        if (a == "high") return Value::integer(std::max(left, right));
        return Value::integer(std::min(left, right));
    }
    reporter_.runtimeError(p, e.line, "Attribute '" + a + " is not supported here.");
    return Value();
}

} // namespace hdlmodel
