// Asset: the base of everything authored as a file of its own in the content folder:
// settings assets, materials, templates, scenes. Assets are made and filled by the
// asset database, then shared read-only (AssetRef) for the rest of the run.
#pragma once
#include <string>

namespace engine {

class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    // The file it was loaded from, inside the content folder ("levels/Level1.json").
    const std::string& Path() const { return _path; }

private:
    friend class ContentLoader;
    std::string _path;
};

}  // namespace engine
