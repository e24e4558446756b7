// IDataSerializer: a holder of one save record backed by storage.
#pragma once

namespace game {

template <class T>
class IDataSerializer {
public:
    virtual ~IDataSerializer() = default;
    // The record. It is replaced by every load and clear: re-read it, do not keep it.
    virtual T& Data() = 0;
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
    virtual void ClearData() = 0;
};

}  // namespace game
