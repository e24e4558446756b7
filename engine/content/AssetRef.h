// AssetRef<T>: a shared, read-only reference to an asset loaded from the content folder
// (a settings asset, a material, a tween asset...). Every reference to the same file
// shares one object; copying a template copies the reference, never the asset.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/content/Asset.h"
#include "engine/content/FieldCodec.h"

namespace engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    explicit AssetRef(std::shared_ptr<const T> asset) : _asset(std::move(asset)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<const U*, const T*>>>
    AssetRef(const AssetRef<U>& other) : _asset(other.Shared()) {}

    const T* Get() const { return _asset.get(); }
    const T* operator->() const { return _asset.get(); }
    const T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<const T>& Shared() const { return _asset; }
    // The asset's file inside the content folder; empty for none.
    std::string Path() const { return _asset ? _asset->Path() : std::string{}; }

    template <class U>
    bool operator==(const AssetRef<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return _asset == nullptr; }

private:
    std::shared_ptr<const T> _asset;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static_assert(std::is_base_of_v<Asset, T>, "AssetRef<T>: T must derive from engine::Asset");
    static void Read(const Json& value, AssetRef<T>& out, ReadContext& context) {
        out = AssetRef<T>(std::dynamic_pointer_cast<const T>(context.ReadAssetRef(value, &Accepts, typeid(T))));
    }
    static void Remap(AssetRef<T>&, const ObjectId*) {}
    static bool Accepts(const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; }
};

// A plain shared pointer to an asset reads the same way, so engine types that hold their
// assets as std::shared_ptr<const T> (materials, meshes, clips) need no second field.
template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static_assert(std::is_base_of_v<Asset, T>, "std::shared_ptr<const T> fields: T must derive from engine::Asset");
    static void Read(const Json& value, std::shared_ptr<const T>& out, ReadContext& context) {
        out = std::dynamic_pointer_cast<const T>(
            context.ReadAssetRef(value, &FieldCodec<AssetRef<T>>::Accepts, typeid(T)));
    }
    static void Remap(std::shared_ptr<const T>&, const ObjectId*) {}
};

}  // namespace engine
