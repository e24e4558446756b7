/*
 * Turns JSON values into typed ones, recording each problem with the place it occurred instead of
 * throwing for bad content. ReadFields matches the keys of an object to the described fields of a
 * type, and each field reads itself through this context. Entering a key or an index extends the
 * shared pointer text, and the returned step cuts it back. Two counters let ReadFields see whether
 * a stretch of reading failed or queued a reference. The order is: read, resolve the queued
 * references through the object scope, then run the queued checks.
 */
#include "engine/content/ReadContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/Template.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

std::string KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        // The parser's signed and unsigned storage is one kind to the author, so both get the same
        // words.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

// Escapes a key as JSON Pointer asks, so that a slash inside it isn't taken for a new level:
// "a/b~c" becomes "a~1b~0c".
std::string EscapePointer(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// "a 32-bit integer" for the range of a C++ integer type, else "(0 to 31)".
std::string RangeName(std::int64_t min, std::int64_t max) {
    // Tries the widths from small to large. For 8 bits the limits are 127 and 255, so 0 to 255 is
    // named an unsigned 8-bit integer, while 0 to 31 fits no width and falls through to the plain
    // form.
    for (int bits : {8, 16, 32, 64}) {
        // For 64 bits the limit comes from a constant, because computing it by shifting would
        // overflow.
        const std::int64_t signedMax = bits == 64 ? INT64_MAX : (std::int64_t{1} << (bits - 1)) - 1;
        const std::int64_t unsignedMax = bits == 64 ? INT64_MAX : (std::int64_t{1} << bits) - 1;
        if (min == -signedMax - 1 && max == signedMax)
            return fmt::format("a {}-bit integer ({} to {})", bits, min, max);
        // Leaves out 64 bits, whose unsigned maximum doesn't fit the signed parameters.
        if (min == 0 && max == unsignedMax && bits < 64)
            return fmt::format("an unsigned {}-bit integer ({} to {})", bits, min, max);
    }
    return fmt::format("this field ({} to {})", min, max);
}

std::string Name(std::type_index type) { return TypeRegistry::Global().NameOf(type); }

// Walks a type and its described bases, most derived first, with the instance pointer
// adjusted to each.
template <class F>
void ForEachLevel(const TypeInfo& type, void* instance, F visit) {
    const TypeInfo* t = &type;
    void* p = instance;
    while (t) {
        visit(*t, p);
        // Ends at the root of the described types, or where there is no conversion to the base.
        // The conversion belongs to the derived type, so it must run before t moves on.
        if (!t->base || !t->toBase) break;
        p = t->toBase(p);
        t = t->base;
    }
}

// Counts the insertions, deletions and replacements that turn one text into the other, keeping a
// single row of the table. After turn i, row[j] is the distance between the first i characters of
// a and the first j of b; "helth" and "health" are 1 apart.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is about to be overwritten, but the next column needs it as its
            // diagonal.
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string UnknownFieldMessage(const TypeInfo& type, void* instance, std::string_view key) {
    std::string best;
    // With the strict comparison below, distances up to 2 are suggested. On a tie the first field
    // found stays, so a derived type's field goes before a base's.
    std::size_t bestDistance = 3;  // suggest only near misses
    ForEachLevel(type, instance, [&](const TypeInfo& t, void*) {
        for (auto& f : t.fields)
            if (std::size_t d = EditDistance(key, f->Name()); d < bestDistance) {
                bestDistance = d;
                best = f->Name();
            }
    });
    std::string message = fmt::format("unknown field '{}' of {}", key, type.name);
    if (!best.empty()) message += fmt::format(" (did you mean '{}'?)", best);
    return message;
}

// True means that the problem has been reported and the caller must stop.
bool NoObjectReferencesHere(ReadContext& context) {
    if (context.Objects()) return false;
    context.Error("only templates and scenes can refer to scene objects");
    return true;
}

}  // namespace

ReadContext::ReadContext(std::string file, std::vector<ContentIssue>& issues, AssetResolver* assets,
                         ObjectScope* objects)
    : _file(std::move(file)), _issues(issues), _assets(assets), _objects(objects) {}

ReadContext::Step::~Step() {
    // Cuts the pointer back to its length before the step. Steps must therefore end in the reverse
    // order of their making, as nested scopes do.
    if (_context) _context->_pointer.resize(_mark);
}

ReadContext::Step ReadContext::Enter(std::string_view key) {
    // Taken before the slash is added, so that leaving removes the slash too: from "/children",
    // entering 2 gives "/children/2", and leaving cuts it back to 9 characters.
    std::size_t mark = _pointer.size();
    _pointer += '/';
    _pointer += EscapePointer(key);
    return Step(*this, mark);
}

ReadContext::Step ReadContext::Enter(std::size_t index) {
    std::size_t mark = _pointer.size();
    _pointer += '/';
    _pointer += std::to_string(index);
    return Step(*this, mark);
}

void ReadContext::Error(std::string message) { ErrorAt(_pointer, std::move(message)); }

// Takes the place explicitly, for problems found after reading has moved on, such as unresolved
// references and failed checks.
void ReadContext::ErrorAt(std::string pointer, std::string message) {
    _issues.push_back({_file, std::move(pointer), std::move(message)});
    // ReadFields compares this count before and after to learn whether anything inside an object
    // failed.
    ++_failures;
}

// --- values --------------------------------------------------------------------

bool ReadContext::ReadBool(const Json& value, bool& out) {
    if (!value.is_boolean()) {
        Error("expected true or false, found " + KindOf(value));
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadContext::ReadInteger(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
    // From 2^53 upwards doubles have no fraction, so the value is reported as too large rather
    // than as the wrong kind. A smaller float such as 3.0 goes on to the next test and is refused
    // as not an integer.
    if (value.is_number_float() && value.get<double>() == std::floor(value.get<double>()) &&
        std::fabs(value.get<double>()) >= 9007199254740992.0) {
        // Whole, but past every integer the parser holds: it became a floating-point number.
        Error(fmt::format("{} is out of range for {}", value.dump(), RangeName(min, max)));
        return false;
    }
    if (!value.is_number_integer()) {
        Error("expected an integer, found " + KindOf(value));
        return false;
    }
    bool inRange;
    // Values stored unsigned are compared as unsigned, because 2^63 would turn negative as a
    // signed number and slip under max. The result is written before the verdict, so a caller may
    // use it only when this returns true.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        inRange = u <= static_cast<std::uint64_t>(max);
        out = static_cast<std::int64_t>(u);
    } else {
        out = value.get<std::int64_t>();
        inRange = out >= min && out <= max;
    }
    if (!inRange) {
        Error(fmt::format("{} is out of range for {}", value.dump(), RangeName(min, max)));
        return false;
    }
    return true;
}

bool ReadContext::ReadNumber(const Json& value, bool single, double& out) {
    if (!value.is_number()) {
        Error("expected a number, found " + KindOf(value));
        return false;
    }
    out = value.get<double>();
    // Converting a larger value to float would not give a usable number. Fields of double
    // precision pass false for single and skip the test.
    if (single && std::fabs(out) > FLT_MAX) {
        Error(fmt::format("{} is out of range for a 32-bit float", value.dump()));
        return false;
    }
    return true;
}

bool ReadContext::ReadString(const Json& value, std::string& out) {
    if (!value.is_string()) {
        Error("expected a string, found " + KindOf(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadContext::ReadFloats(const Json& value, float* out, int count) {
    if (!value.is_array() || value.size() != static_cast<std::size_t>(count)) {
        Error(fmt::format("expected a list of {} numbers, found {}", count,
                          value.is_array() ? fmt::format("a list of {}", value.size()) : KindOf(value)));
        return false;
    }
    // Goes on after a bad element so that each one gets its own error. The good ones are stored
    // even then: [1, "x", 3] sets the first and the third and returns false.
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        auto step = Enter(static_cast<std::size_t>(i));
        double d = 0;
        if (ReadNumber(value[static_cast<std::size_t>(i)], true, d))
            out[i] = static_cast<float>(d);
        else
            ok = false;
    }
    return ok;
}

bool ReadContext::ReadRotation(const Json& value, glm::quat& out) {
    // The angles go through a local, so a bad list leaves the rotation as it was.
    glm::vec3 degrees;
    if (!ReadFloats(value, &degrees[0], 3)) return false;
    out = QuatFromEuler(degrees);
    return true;
}

bool ReadContext::ReadEnum(const Json& value, std::type_index type, std::int64_t min, std::int64_t max,
                           std::int64_t& out) {
    const EnumInfo* info = TypeRegistry::Global().FindEnum(type);
    if (!info) {
        Error("enum " + Name(type) + " is not registered (EnumBuilder)");
        return false;
    }
    // Collects the names for the error messages and the union of the members' bits for flags:
    // members 1, 2 and 4 give 7.
    std::string members;
    std::int64_t allBits = 0;
    for (auto& [n, v] : info->members) {
        members += (members.empty() ? "" : ", ") + n;
        allBits |= v;
    }
    if (value.is_number_integer()) {
        // A number must be one the enum knows (for flags, made of its members' bits): the
        // code that uses it refuses any other at run time.
        if (!ReadInteger(value, min, max, out)) return false;
        // With allBits at 7, a flags value of 5 leaves no bits over and is accepted, while 8 is
        // refused. Zero passes for flags even if no member has that value; a plain enum needs an
        // exact match.
        const bool known = info->flags ? (out & ~allBits) == 0
                                       : std::any_of(info->members.begin(), info->members.end(),
                                                     [&](const auto& m) { return m.second == out; });
        if (!known) Error(fmt::format("{} is not a value of {} ({})", out, info->name, members));
        return known;
    }
    // Reads one name, alone or from a list. Anything but a string gives a null lookup and shares
    // the error path with unknown names.
    auto member = [&](const Json& name, std::int64_t& v) {
        if (const std::int64_t* found = name.is_string() ? info->Find(name.get<std::string>()) : nullptr) {
            v = *found;
            return true;
        }
        Error(name.is_string()
                  ? fmt::format("'{}' is not a member of {} ({})", name.get<std::string>(), info->name, members)
                  : fmt::format("expected a member of {}, found {}", info->name, KindOf(name)));
        return false;
    };
    if (value.is_string()) return member(value, out);
    // A list is the union of its members, so members 1 and 4 give 5, a repeated name changes
    // nothing and an empty list gives 0. Other enums fall through to the error below.
    if (value.is_array() && info->flags) {
        std::int64_t bits = 0;
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto step = Enter(i);
            std::int64_t v = 0;
            if (member(value[i], v))
                bits |= v;
            else
                ok = false;
        }
        // Written even when a name was refused, with that name's bits left out; the return value
        // tells the two cases apart.
        out = bits;
        return ok;
    }
    Error(fmt::format("expected a member of {}{} or an integer, found {}", info->name,
                      info->flags ? " (or a list of them)" : "", KindOf(value)));
    return false;
}

bool ReadContext::BeginList(const Json& value, std::size_t& count) {
    if (!value.is_array()) {
        Error("expected a list, found " + KindOf(value));
        return false;
    }
    // Left untouched when the value is no list, so callers must test the result before they loop.
    count = value.size();
    return true;
}

// The index isn't checked, so it must be below the count that BeginList gave.
const Json& ReadContext::Element(const Json& list, std::size_t index) const { return list[index]; }

// --- records -------------------------------------------------------------------

void ReadContext::ReadRecord(const Json& value, std::type_index type, void* record) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (!info || !info->isRecord) {
        Error(Name(type) + " is not a registered record type (TypeBuilder<T>(...).Record())");
        return;
    }
    ReadFields(value, *info, record);
}

void ReadContext::ReadFields(const Json& object, const TypeInfo& type, void* instance,
                             std::initializer_list<std::string_view> reserved, std::vector<AuthoredField>* authored) {
    if (!object.is_object()) {
        Error(fmt::format("expected an object with the fields of {}, found {}", type.name, KindOf(object)));
        return;
    }
    // Remembered so that the end of the method can tell failures inside this object from earlier
    // ones.
    const int before = _failures;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // Reserved keys belong to the caller, which reads them itself.
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        auto step = Enter(key);
        const FieldInfo* field = nullptr;
        void* at = nullptr;
        // The walk can't be stopped early, so later levels are skipped once a field is found. A
        // field of a derived type thus hides one of the same name in a base. The address kept is
        // that of the level that declares it, which is what the field reads into.
        ForEachLevel(type, instance, [&](const TypeInfo& t, void* p) {
            if (field) return;
            if ((field = t.FindOwnField(key))) at = p;
        });
        if (!field) {
            Error(UnknownFieldMessage(type, instance, key));
            continue;
        }
        if (field->IsRequired() && it.value().is_null()) {
            Error(fmt::format("'{}' is required and cannot be null", key));
            continue;
        }
        // Reading may queue references at any depth, in records or lists within the field. If the
        // count goes from 4 to 6, the field is marked as holding references; a null reference
        // queues nothing and leaves it unmarked.
        const std::size_t referencesBefore = _references;
        field->Read(it.value(), at, *this);
        if (authored) authored->push_back({field, at, _references != referencesBefore});
    }
    // The loop above sees only keys that are present, so required fields without a key need this
    // second walk, bases included.
    ForEachLevel(type, instance, [&](const TypeInfo& t, void*) {
        for (auto& f : t.fields)
            if (f->IsRequired() && !object.contains(f->Name())) {
                auto step = Enter(f->Name());
                Error(fmt::format("missing required field '{}' of {}", f->Name(), type.name));
            }
    });
    // A rule may assume that its fields were read, so none is queued for an object with a failure
    // inside it. A failure in a nested record also holds back the rules of the record around it,
    // but not those of its siblings.
    if (_failures != before) return;
    // Rules run base first, once the whole file is read and its references resolved.
    std::vector<Check> levels;
    ForEachLevel(type, instance, [&](const TypeInfo& t, void* p) {
        // Keeps a bare pointer to the instance, which must stay at the same address until
        // RunChecks.
        if (t.validate) levels.push_back({&t, p, _pointer});
    });
    // The walk went from derived to base, so adding it backwards puts the base first: levels D, B
    // are queued as B, D.
    _checks.insert(_checks.end(), levels.rbegin(), levels.rend());
}

void ReadContext::RunChecks() {
    // Works on a list of its own, so the loop doesn't depend on what happens to the member
    // meanwhile. The clear leaves the moved-from member in a known, empty state.
    auto checks = std::move(_checks);
    _checks.clear();
    for (const Check& check : checks) {
        ValidationContext validation(*this, check.pointer);
        // An exception from one rule becomes an issue at that object's place, and the remaining
        // rules still run.
        try {
            check.type->validate(check.instance, validation);
        } catch (const std::exception& e) {
            ErrorAt(check.pointer, fmt::format("the rule of {} failed: {}", check.type->name, e.what()));
        }
    }
}

// Carries the remapping into the fields of a record, base levels included. The table is indexed by
// node, as Instantiate fills it.
void RemapRecord(const TypeInfo& type, void* record, const ObjectId* ids) {
    ForEachLevel(type, record, [&](const TypeInfo& t, void* p) {
        for (auto& f : t.fields) f->Remap(p, ids);
    });
}

const TypeInfo& RecordType(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    // Throws where ReadRecord reports, since there is no context here to take an issue.
    if (!info || !info->isRecord) throw std::logic_error(Name(type) + " is not a registered record type");
    return *info;
}

// --- references ----------------------------------------------------------------

void ReadContext::ReadObjectRef(const Json& value, NodeFilter accepts, std::type_index wanted,
                                std::function<void(ObjectId)> set) {
    // Null returns before the setter is queued, so the field keeps the value it had. It is
    // accepted even where there are no scene objects to refer to.
    if (value.is_null()) return;
    if (!value.is_string()) {
        Error(fmt::format("expected a path to a {} such as \"Root/Child\", or null, found {}", Name(wanted),
                          KindOf(value)));
        return;
    }
    if (NoObjectReferencesHere(*this)) return;
    const auto& path = value.get_ref<const std::string&>();
    if (path.empty()) {
        Error("empty reference; null stands for none");
        return;
    }
    // Counted so that ReadFields marks the field for remapping.
    ++_references;
    // The current pointer is stored because the path is resolved after reading has moved on. The
    // two empty values are the method and its place; an empty method makes Resolve skip that test.
    _objects->AddReference({_pointer, path, accepts, wanted, std::move(set), {}, {}});
}

void ReadContext::ReadCallbackList(const Json& value, CallbackList& list) {
    std::size_t count = 0;
    if (!BeginList(value, count)) return;
    // The authored list replaces what the field held before instead of adding to it.
    list.Clear();
    // An empty list needs no scene objects, so it is accepted in any file.
    if (count > 0 && NoObjectReferencesHere(*this)) return;
    for (std::size_t i = 0; i < count; ++i) {
        auto step = Enter(i);
        const Json& entry = value[i];
        if (!entry.is_object()) {
            Error("expected a callback {\"target\": PATH, \"method\": NAME}, found " + KindOf(entry));
            continue;
        }
        // An unknown key is reported but doesn't by itself drop the callback, so target and method
        // are still checked.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "target" && it.key() != "method") {
                auto keyStep = Enter(it.key());
                Error("unknown key '" + it.key() + "' of a callback (target, method)");
            }
        std::string target, method;
        bool ok = true;
        // Both keys are looked at before giving up, so one run can report a problem with each.
        for (auto [key, out] : {std::pair{"target", &target}, std::pair{"method", &method}}) {
            auto keyStep = Enter(key);
            if (!entry.contains(key)) {
                Error(fmt::format("missing required key '{}' of a callback", key));
                ok = false;
            } else if (!ReadString(entry[key], *out)) {
                ok = false;
            } else if (out->empty()) {
                Error(fmt::format("empty {}", key));
                ok = false;
            }
        }
        if (!ok) continue;
        // The entry is added with an empty target to keep the authored order; resolving fills it
        // in later. Broken callbacks were skipped above, so the index comes from the list and not
        // from i: if the second of three is broken, the third gets index 1.
        list.Add(Ref<Object>(), method);
        std::size_t index = list.Size() - 1;
        // The steps for the keys have ended, so the two places are built by hand for errors found
        // while resolving.
        std::string targetPointer = _pointer + "/target";
        std::string methodPointer = _pointer + "/method";
        ++_references;
        // Accepts any kind of target, so a path without a type means the game object itself, and
        // the method is then looked for on its type. The setter holds the list by reference and
        // the entry by index: adding entries may move them, but the list itself must stay in place
        // until references are resolved.
        _objects->AddReference({std::move(targetPointer), std::move(target),
                                [](NodeKind, const Object*) { return true; }, typeid(Object),
                                [&list, index](ObjectId id) { list.Entries()[index].target = Ref<Object>::FromId(id); },
                                std::move(method), std::move(methodPointer)});
    }
}

std::shared_ptr<const Asset> ReadContext::ReadAssetRef(const Json& value, AssetFilter accepts, std::type_index wanted) {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) {
        Error(fmt::format("expected the path of a {} asset such as \"folder/Name.json\", or null, found {}",
                          Name(wanted), KindOf(value)));
        return nullptr;
    }
    if (!_assets) {
        Error("asset references cannot be resolved here");
        return nullptr;
    }
    const auto& path = value.get_ref<const std::string&>();
    std::shared_ptr<const Asset> asset = _assets->Resolve(path, *this);
    // Adds no issue of its own when the resolver comes back without an asset.
    if (!asset) return nullptr;
    if (!accepts(*asset)) {
        // Applied to a reference, typeid gives the type of the object itself, so the message names
        // what was actually found.
        const Asset& found = *asset;
        Error(fmt::format("'{}' is a {}, not a {}", path, Name(typeid(found)), Name(wanted)));
        return nullptr;
    }
    return asset;
}

std::shared_ptr<const Template> ReadContext::ReadTemplateRef(const Json& value, NodeFilter rootAccepts,
                                                             std::type_index wanted) {
    // The filter lets through only templates, which is what makes the unchecked cast below valid.
    // A null result passes through the cast as null.
    auto asset = ReadAssetRef(
        value, [](const Asset& a) { return dynamic_cast<const Template*>(&a) != nullptr; }, typeid(Template));
    auto found = std::static_pointer_cast<const Template>(asset);
    // Tests the template's root now, so a template without the wanted part is reported at the
    // place that refers to it.
    if (found && !found->RootAccepts(rootAccepts)) {
        Error(fmt::format("the root of template '{}' has no {}", found->Path(), Name(wanted)));
        return nullptr;
    }
    return found;
}

}  // namespace engine
