// Arrays and records: elements and slices of vectors, strings and arrays,
// fields of records, aggregates, and the parts assignment targets select.
#include "substitutes/hdlmodel/Evaluator.h"

#include "substitutes/hdlmodel/Elements.h"
#include "substitutes/hdlmodel/Reporter.h"
#include "substitutes/hdlmodel/TypeTable.h"

#include <algorithm>
#include <cstdlib>

namespace hdlmodel {

// Reads one element of a vector, a string or an integer. Failures are reported where the language
// calls for it, and a placeholder element is returned in their place, so callers receive a Logic
// value in either case.
Value Evaluator::indexValue(const Value& base, const Type* type, const Value& index, const Expr& where, ProcessInst& p)
{
    if (base.kind != Value::Kind::Vector) {
        if (base.kind == Value::Kind::Int) { // Verilog integer bit select
            const std::int64_t i = toInteger(index);
            // The mask keeps the shift count between 0 and 63, as shifting a 64-bit value further
            // is undefined. Bit 2 of 5 (binary 101) is 1.
            return Value::logic(((base.i >> (i & 63)) & 1) ? '1' : '0');
        }
        if (base.kind == Value::Kind::String) { // a string or a textio line: indexes from 1
            const std::int64_t i = toInteger(index);
            // Index 1 is the character at offset 0, and the size itself is still a legal index.
            if (i >= 1 && i <= static_cast<std::int64_t>(base.s.size())) {
                Value c = Value::logic(base.s[static_cast<std::size_t>(i - 1)]);
                // Characters share the Logic kind with std_logic elements, so the type is what
                // tells them apart.
                c.type = types_.builtin(TypeKind::Logic, "character");
                return c;
            }
            reporter_.runtimeError(p, where.line, "Index " + std::to_string(i) + " is out of the range of \"" + where.name + "\".");
            return Value::logic(' ');
        }
        reporter_.runtimeError(p, where.line, "\"" + where.name + "\" cannot be indexed.");
        return Value::logic('X');
    }
    bool ok = true;
    // An index with metavalues clears ok and is handled like one out of range.
    const std::int64_t i = toInteger(index, &ok);
    std::size_t pos = 0;
    if (!ok || !elementRange(type, base, i, &pos)) {
        // In Verilog a read outside the range yields X without an error; otherwise the index is
        // reported first.
        if (type && type->verilog)
            return Value::logic('X');
        reporter_.runtimeError(p, where.line, "Index " + formatValue(index) + " is out of the range of \"" + where.name + "\".");
        return Value::logic('X');
    }
    return Value::logic(base.s[pos]);
}

// Copies the elements between two indexes into a new vector that keeps the slice's own numbering.
// The two bounds are turned into offsets separately, so ascending and descending types need no
// separate treatment.
Value Evaluator::sliceValue(const Value& base, const Type* type, std::int64_t a, std::int64_t b)
{
    std::size_t pa = 0, pb = 0;
    // If either bound lies outside, the whole slice is unknown but keeps its width: 9 downto 6
    // gives four X elements. Nothing is reported here.
    if (!elementRange(type, base, a, &pa) || !elementRange(type, base, b, &pb))
        return xVector(static_cast<std::size_t>(std::llabs(a - b) + 1), nullptr);
    // For a type 7 downto 0 and the slice 5 downto 2 the offsets are 2 and 5, so four elements are
    // taken from offset 2.
    const std::size_t lo = std::min(pa, pb), n = (pa > pb ? pa - pb : pb - pa) + 1;
    const std::string base2 = type && !type->baseName.empty() ? type->baseName : "std_logic_vector";
    // The result is numbered from a to b, so element 5 of the slice 5 downto 2 is its first. A
    // slice of one element counts as descending.
    return Value::vector(base.s.substr(lo, n), types_.vector(base2, static_cast<int>(a), static_cast<int>(b), a >= b));
}

// Builds an array in two passes. The first places the elements given by position, index or range
// and marks them in set; the second fills the gaps from the others choice. Any choice out of
// range, surplus element or unfilled gap ends in an error and an empty Value.
Value Evaluator::arrayAggregate(const Expr& e, ProcessInst& p, const Type& type)
{
    const Type* elemType = type.element;
    // An unconstrained type has no length to go by, so the aggregate gets one element per
    // argument.
    const std::size_t n = static_cast<std::size_t>(type.unconstrained ? e.args.size() : type.length());
    std::vector<Value> elems(n);
    std::vector<bool> set(n, false);
    // A lone (others => x) arrives with the flag e.others and its value as the first argument. The
    // loop below is then skipped and the second pass does the whole work.
    const Expr* othersValue = e.others && !e.args.empty() ? e.args[0].get() : nullptr;
    std::size_t positional = 0;
    for (std::size_t k = 0; !e.others && k < e.args.size(); ++k) {
        const Expr* choice = k < e.choices.size() ? e.choices[k].get() : nullptr;
        if (choice && choice->kind == ExprKind::Name && choice->name == "others") {
            // The expression is remembered and not evaluated yet, because which elements it must
            // fill is known only after the loop.
            othersValue = e.args[k].get();
            continue;
        }
        std::size_t pos = positional;
        if (choice && choice->kind == ExprKind::Range && choice->args.size() == 2) {
            // (1 to 3 => x): every index of the range
            const std::int64_t a = toInteger(eval(*choice->args[0], p)), b = toInteger(eval(*choice->args[1], p));
            // The probe stands for the array under construction, so that arrayPosition has a value
            // of the right size to work with.
            const Value probe = Value::array(elems, type.unconstrained ? nullptr : &type);
            // Taking the smaller bound first makes 1 to 3 and 3 downto 1 name the same elements.
            for (std::int64_t i = std::min(a, b); i <= std::max(a, b); ++i) {
                if (!arrayPosition(&type, probe, i, &pos) || pos >= n) {
                    reporter_.runtimeError(p, e.line, "An aggregate choice is out of the range of " + type.name + ".");
                    return Value();
                }
                // The expression is evaluated again for each index, so a function call in it runs
                // once per element.
                elems[pos] = eval(*e.args[k], p, elemType);
                set[pos] = true;
            }
            continue;
        }
        if (choice) {
            Value probe = Value::array(elems, type.unconstrained ? nullptr : &type);
            if (!arrayPosition(&type, probe, toInteger(eval(*choice, p)), &pos)) {
                reporter_.runtimeError(p, e.line, "An aggregate choice is out of the range of " + type.name + ".");
                return Value();
            }
        } else {
            // Elements with a choice do not advance the count, so it numbers the unnamed ones
            // alone.
            ++positional;
        }
        if (pos >= n) {
            reporter_.runtimeError(p, e.line, "The aggregate has more elements than " + type.name + ".");
            return Value();
        }
        elems[pos] = eval(*e.args[k], p, elemType);
        set[pos] = true;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (set[k])
            continue;
        // A gap is tolerated only with an others choice; an array with undefined elements is not
        // returned.
        if (!othersValue) {
            reporter_.runtimeError(p, e.line, "The aggregate leaves elements of " + type.name + " without a value.");
            return Value();
        }
        // The element type is passed as the expected type, which a nested aggregate needs to know
        // its own shape.
        elems[k] = eval(*othersValue, p, elemType);
    }
    return convertTo(Value::array(std::move(elems), &type), type);
}

// Element k of a vector aggregate with named choices: (0 => '1', others => '0').
Value Evaluator::namedVectorAggregate(const Expr& e, ProcessInst& p, const Type& type)
{
    // The width comes from the type alone, so the number of arguments has no influence on it.
    const int width = type.width();
    // The null character marks an element that has not been set. It is none of the std_logic
    // characters, so no separate list of flags is needed.
    std::string bits(static_cast<std::size_t>(width), '\0');
    const Value probe = Value::vector(bits, &type);
    const Expr* othersValue = nullptr;
    std::size_t positional = 0;
    for (std::size_t k = 0; k < e.args.size(); ++k) {
        const Expr* choice = k < e.choices.size() ? e.choices[k].get() : nullptr;
        if (choice && choice->kind == ExprKind::Name && choice->name == "others") {
            othersValue = e.args[k].get();
            continue;
        }
        std::size_t pos = positional;
        if (choice && choice->kind == ExprKind::Range && choice->args.size() == 2) {
            // (7 downto 4 => '1', ...): every element of the range
            const std::int64_t a = toInteger(eval(*choice->args[0], p)), b = toInteger(eval(*choice->args[1], p));
            // The value is evaluated once for the whole range and then copied into its elements.
            const std::string v = bitsOf(eval(*e.args[k], p));
            for (std::int64_t i = std::min(a, b); i <= std::max(a, b); ++i) {
                if (!elementRange(&type, probe, i, &pos)) {
                    reporter_.runtimeError(p, e.line, "An aggregate choice is out of the range of the vector.");
                    return Value();
                }
                // One element is stored per position: the last of the value's bits, or 'X' if it
                // has none.
                bits[pos] = v.empty() ? 'X' : v.back();
            }
            continue;
        }
        if (choice && !elementRange(&type, probe, toInteger(eval(*choice, p)), &pos)) {
            reporter_.runtimeError(p, e.line, "An aggregate choice is out of the range of the vector.");
            return Value();
        }
        if (!choice)
            ++positional;
        if (pos >= bits.size())
            continue;
        const std::string b = bitsOf(eval(*e.args[k], p));
        bits[pos] = b.empty() ? 'X' : b.back();
    }
    const std::string fill = othersValue ? bitsOf(eval(*othersValue, p)) : std::string("X");
    // For (0 => '1', others => '0') on 3 downto 0, index 0 is the last offset, so the loop above
    // sets that one and this one fills three zeros: "0001". Without an others choice the fill is
    // 'X'.
    for (char& c : bits)
        if (c == '\0')
            c = fill.empty() ? 'X' : fill.back();
    return Value::vector(bits, &type);
}

// The element of an array object that `e` (name(i), name(i)(j) ...) selects:
// `e` itself must select an array element; base and type are the object's.
Value* Evaluator::arrayElement(const Expr& e, ProcessInst& p, const Type* type, Value& base)
{
    Value* holder = &base;
    const Type* holderType = type;
    // For m(2)(1) the prefix m(2) is resolved first, and its element then becomes the holder in
    // which index 1 is looked up.
    if (e.prefix && e.prefix->kind == ExprKind::Call) {
        holder = arrayElement(*e.prefix, p, type, base);
        if (!holder)
            return nullptr;
        holderType = holder->type;
    }
    const bool twoIndexes = e.args.size() == 2 && holderType && holderType->dimensions == 2;
    // The number of arguments is tested before the first one is read, so an empty list is refused
    // without touching it. A range selects a slice, which is no single element.
    if (holder->kind != Value::Kind::Array || (e.args.size() != 1 && !twoIndexes) || e.args[0]->kind == ExprKind::Range)
        return nullptr;
    std::size_t pos = 0;
    if (!arrayPosition(holderType, *holder, toInteger(eval(*e.args[0], p)), &pos))
        return nullptr;
    if (!twoIndexes)
        return &holder->elems[pos];
    Value& row = holder->elems[pos]; // a(i, j): element j of row i
    std::size_t column = 0;
    // The column is looked up with the row's type, since the two dimensions may have different
    // bounds.
    if (row.kind != Value::Kind::Array || !arrayPosition(holderType->element, row, toInteger(eval(*e.args[1], p)), &column))
        return nullptr;
    return &row.elems[column];
}

// Works out the type of the part that a target selects from types alone: no index is evaluated and
// no value is needed. The argument type is that of the object at the root. Null means that the
// part's type is not known here, for example for an element of a vector.
const Type* Evaluator::targetType(const Expr& target, ProcessInst& p, const Type* type)
{
    if (target.kind == ExprKind::Field) {
        // A prefix that is a plain name is the object itself, so its type is the one passed in; a
        // longer prefix is resolved by recursion.
        const Type* t = target.prefix && target.prefix->kind != ExprKind::Name ? targetType(*target.prefix, p, type) : type;
        const int k = t && t->isRecord() ? t->fieldIndex(target.op) : -1;
        return k >= 0 ? t->fieldTypes[static_cast<std::size_t>(k)] : nullptr;
    }
    if (target.kind != ExprKind::Call)
        return nullptr;
    const Type* t = type;
    if (target.prefix && (target.prefix->kind == ExprKind::Call || target.prefix->kind == ExprKind::Field))
        t = targetType(*target.prefix, p, type);
    // A two-dimensional array is kept as an array of rows, so two indexes go down two levels at
    // once. With a single index the next case returns the row type.
    if (t && t->isArray() && t->dimensions == 2 && target.args.size() == 2 && t->element)
        return t->element->element; // a(i, j)
    if (t && t->isArray())
        return t->element;
    return nullptr;
}

// Reads a field of a record value. The parser also delivers package selections in this form, so a
// name in front that is neither an object nor a local is handled as a package prefix.
Value Evaluator::evalField(const Expr& e, ProcessInst& p)
{
    if (!e.prefix)
        return Value();
    if (e.prefix->kind == ExprKind::Name) {
        const Ref r = lookup(e.prefix->name, p);
        if (r.kind != Ref::Kind::Object && r.kind != Ref::Kind::Local) {
            // pkg.c that the reader took for a field: the name c
            Expr n = e;
            n.kind = ExprKind::Name;
            n.name = e.op;
            // The prefix is dropped from the copy, so that evalName looks up the bare name; the
            // expression tree itself stays unchanged.
            n.prefix = nullptr;
            return evalName(n, p, nullptr);
        }
    }
    const Value base = eval(*e.prefix, p);
    if (base.kind != Value::Kind::Record || !base.type) {
        reporter_.runtimeError(p, e.line, "\"" + e.name + "\" is not a record; it has no field \"" + e.op + "\".");
        return Value();
    }
    const int k = base.type->fieldIndex(e.op);
    // The index is checked against the value as well as the type, because a record value may hold
    // fewer elements than its type has fields.
    if (k < 0 || static_cast<std::size_t>(k) >= base.elems.size()) {
        reporter_.runtimeError(p, e.line, "Record type " + base.type->name + " has no field \"" + e.op + "\".");
        return Value();
    }
    return base.elems[static_cast<std::size_t>(k)];
}

// (lo => 1, hi => "0101"), (1, "0101"), (lo => 1, others => ...).
Value Evaluator::recordAggregate(const Expr& e, ProcessInst& p, const Type& type)
{
    const std::size_t n = type.fieldTypes.size();
    std::vector<Value> fields(n);
    std::vector<bool> set(n, false);
    const Expr* othersValue = e.others && !e.args.empty() ? e.args[0].get() : nullptr;
    std::size_t positional = 0;
    for (std::size_t k = 0; !e.others && k < e.args.size(); ++k) {
        const Expr* choice = k < e.choices.size() ? e.choices[k].get() : nullptr;
        if (choice && choice->kind == ExprKind::Name && choice->name == "others") {
            othersValue = e.args[k].get();
            continue;
        }
        std::size_t pos = positional;
        if (choice) {
            // Only a simple name can denote a field; another kind of choice is treated as an
            // unknown field and shown as "?".
            const int f = choice->kind == ExprKind::Name ? type.fieldIndex(choice->name) : -1;
            if (f < 0) {
                reporter_.runtimeError(p, e.line, "Record type " + type.name + " has no field \""
                                                      + (choice->kind == ExprKind::Name ? choice->name : std::string("?")) + "\".");
                return Value();
            }
            pos = static_cast<std::size_t>(f);
        } else {
            ++positional;
        }
        if (pos >= n) {
            reporter_.runtimeError(p, e.line, "The aggregate has more elements than record type " + type.name + " has fields.");
            return Value();
        }
        // Unlike the elements of an array, fields differ in type, so each is evaluated against its
        // own.
        fields[pos] = eval(*e.args[k], p, type.fieldTypes[pos]);
        set[pos] = true;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (set[k])
            continue;
        if (!othersValue) {
            reporter_.runtimeError(p, e.line, "The aggregate leaves field \"" + type.fieldNames[k] + "\" of " + type.name
                                                  + " without a value.");
            return Value();
        }
        // The others expression is evaluated per field with that field's type, so one literal can
        // serve fields of different types.
        fields[k] = eval(*othersValue, p, type.fieldTypes[k]);
    }
    return convertTo(Value::record(std::move(fields), &type), type);
}

// Finds the part of an object that a chain of fields and indexes selects, and returns a pointer
// into base through which it can be changed. Recursion runs down to the name at the root, and the
// path is then followed inwards. partType receives the part's type and is to be read only when the
// pointer is not null. For r.list(2) the root gives r, the field step gives list, and the index
// step gives its element 2.
Value* Evaluator::locatePart(const Expr& e, ProcessInst& p, const Type* type, Value& base, const Type** partType)
{
    // The root of the chain is taken to be base, whatever its name; the caller must pass the
    // object that the name denotes.
    if (e.kind == ExprKind::Name) {
        *partType = type ? type : base.type;
        return &base;
    }
    if (e.kind == ExprKind::Field) {
        const Type* holderType = nullptr;
        Value* holder = e.prefix ? locatePart(*e.prefix, p, type, base, &holderType) : nullptr;
        if (!holder || holder->kind != Value::Kind::Record)
            return nullptr;
        // The type stored in the record is preferred, and the one found along the path serves
        // where the value carries none.
        const Type* rt = holder->type && holder->type->isRecord() ? holder->type : holderType;
        const int k = rt && rt->isRecord() ? rt->fieldIndex(e.op) : -1;
        if (k < 0 || static_cast<std::size_t>(k) >= holder->elems.size())
            return nullptr;
        *partType = rt->fieldTypes[static_cast<std::size_t>(k)];
        return &holder->elems[static_cast<std::size_t>(k)];
    }
    // Slices and calls with two indexes are not followed and end in the null pointer at the
    // bottom.
    if (e.kind == ExprKind::Call && e.args.size() == 1 && e.args[0]->kind != ExprKind::Range) {
        const Type* holderType = type;
        Value* holder = &base;
        if (e.prefix) {
            holder = locatePart(*e.prefix, p, type, base, &holderType);
            if (!holder)
                return nullptr;
        }
        if (holder->kind != Value::Kind::Array)
            return nullptr;
        // Here the order is the other way round: the declared type found on the path comes first,
        // and the value's own type fills in when that is no array.
        const Type* at = holderType && holderType->isArray() ? holderType : holder->type;
        std::size_t pos = 0;
        // An index out of range yields null without a report, so the caller has to deal with it.
        if (!arrayPosition(at, *holder, toInteger(eval(*e.args[0], p)), &pos))
            return nullptr;
        *partType = at ? at->element : nullptr;
        return &holder->elems[pos];
    }
    return nullptr;
}

} // namespace hdlmodel
