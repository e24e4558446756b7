// ReadContext: reads authored JSON values into typed fields. It tracks the JSON pointer
// of the value being read and collects every problem with its file and pointer, so one
// load reports all of them. The codecs of FieldCodec.h call it; the asset database and
// the template reader set it up with what references resolve against.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentIssue.h"
#include "engine/core/ObjectId.h"

namespace engine {

class Asset;
class Prototype;
class Template;
class CallbackList;
class Object;
class ReadContext;
struct TypeInfo;
class FieldInfo;

using Json = nlohmann::ordered_json;

// What an object reference inside a template or scene names.
enum class NodeKind { GameObject, Transform, Component };
// Whether a reference field accepts a node; `sample` is the parsed component (null for
// scene objects and transforms).
using NodeFilter = bool (*)(NodeKind kind, const Object* sample);
using AssetFilter = bool (*)(const Asset& asset);

// An object reference met while reading, resolved once the whole file is read.
struct PendingReference {
    std::string pointer;
    std::string path;
    NodeFilter accepts = nullptr;
    std::type_index wanted = typeid(void);
    std::function<void(ObjectId)> set;
    // Callback entries: the method the target must have, and where it was named.
    std::string method;
    std::string methodPointer;
};

// The scene objects of the template or scene being read.
class ObjectScope {
public:
    virtual void AddReference(PendingReference reference) = 0;
    // The parsed component a local id names; null for objects, transforms and none.
    virtual const Object* Sample(ObjectId id) const = 0;
    // The file's scene objects, every one of them by the time rules run.
    virtual const Prototype& Parsed() const = 0;
    // A scene is shown as it is; a template's copies go under whatever parent asks for one.
    virtual bool IsScene() const = 0;

protected:
    ~ObjectScope() = default;
};

// Resolves asset references by path, loading each asset once.
class AssetResolver {
public:
    // Null when the path names no loadable asset: the reason is reported to `from`, or,
    // when the asset's own file has errors, `from` is only marked as depending on it.
    virtual std::shared_ptr<const Asset> Resolve(const std::string& path, ReadContext& from) = 0;

protected:
    ~AssetResolver() = default;
};

// A field a record's file sets, and where it lives in the instance.
struct AuthoredField {
    const FieldInfo* field;
    void* at;              // the instance, adjusted to the type that declares the field
    bool holdsReferences;  // names scene objects: copies must point it at themselves
};

class ReadContext {
public:
    ReadContext(std::string file, std::vector<ContentIssue>& issues, AssetResolver* assets, ObjectScope* objects);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    // One step down the JSON pointer while alive.
    class Step {
    public:
        explicit Step(ReadContext& context, std::size_t mark) : _context(&context), _mark(mark) {}
        Step(Step&& other) noexcept : _context(other._context), _mark(other._mark) { other._context = nullptr; }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        Step& operator=(Step&&) = delete;
        ~Step();

    private:
        ReadContext* _context;
        std::size_t _mark;
    };
    [[nodiscard]] Step Enter(std::string_view key);
    [[nodiscard]] Step Enter(std::size_t index);

    const std::string& File() const { return _file; }
    const std::string& Pointer() const { return _pointer; }
    ObjectScope* Objects() const { return _objects; }
    // While a template or scene is read: the objects its references name.
    void SetObjects(ObjectScope* objects) { _objects = objects; }

    void Error(std::string message);
    void ErrorAt(std::string pointer, std::string message);
    // Something this file needs failed elsewhere; its rules are not checked then.
    void DependencyFailed() { ++_failures; }
    // Errors in this file plus failed dependencies, so far.
    int Failures() const { return _failures; }

    // --- values (each reports what is wrong and returns false) --------------
    bool ReadBool(const Json& value, bool& out);
    bool ReadInteger(const Json& value, std::int64_t min, std::int64_t max, std::int64_t& out);
    // `single`: the field is a 32-bit float, so the value must fit one.
    bool ReadNumber(const Json& value, bool single, double& out);
    bool ReadString(const Json& value, std::string& out);
    // A list of exactly `count` numbers (vectors, colours).
    bool ReadFloats(const Json& value, float* out, int count);
    // Euler angles in degrees, [x, y, z].
    bool ReadRotation(const Json& value, glm::quat& out);
    bool ReadEnum(const Json& value, std::type_index type, std::int64_t min, std::int64_t max, std::int64_t& out);
    bool BeginList(const Json& value, std::size_t& count);
    const Json& Element(const Json& list, std::size_t index) const;

    // --- records and references --------------------------------------------
    void ReadRecord(const Json& value, std::type_index type, void* record);
    // Reads the fields of `type` (and its bases) from a JSON object into `instance`;
    // keys in `reserved` belong to the caller. Queues the type's rules when clean.
    // `authored`, when given, receives every field the object sets.
    void ReadFields(const Json& object, const TypeInfo& type, void* instance,
                    std::initializer_list<std::string_view> reserved = {},
                    std::vector<AuthoredField>* authored = nullptr);
    void ReadObjectRef(const Json& value, NodeFilter accepts, std::type_index wanted,
                       std::function<void(ObjectId)> set);
    void ReadCallbackList(const Json& value, CallbackList& list);
    std::shared_ptr<const Asset> ReadAssetRef(const Json& value, AssetFilter accepts, std::type_index wanted);
    std::shared_ptr<const Template> ReadTemplateRef(const Json& value, NodeFilter rootAccepts, std::type_index wanted);

    // Runs the queued rules of the records read without errors.
    void RunChecks();

private:
    friend class ValidationContext;
    struct Check {
        const TypeInfo* type;
        const void* instance;
        std::string pointer;
    };

    std::string _file;
    std::vector<ContentIssue>& _issues;
    AssetResolver* _assets;
    ObjectScope* _objects;
    std::string _pointer;
    int _failures = 0;
    std::size_t _references = 0;
    std::vector<Check> _checks;
};

// Points the references inside a record at a new copy (see FieldInfo::Remap).
void RemapRecord(const TypeInfo& type, void* record, const ObjectId* ids);
// The registered record type of a C++ type; throws std::logic_error naming it if none.
const TypeInfo& RecordType(std::type_index type);

}  // namespace engine
