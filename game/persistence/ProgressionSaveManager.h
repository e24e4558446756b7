// ProgressionSaveManager: progression.dat, the state of the level being played.
// Every save writes the whole file. SaveWindmills and SaveChargers read the live
// objects through the concepts below, so any type with those fields will do.
#pragma once
#include <concepts>
#include <cstdint>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "game/persistence/BaseJsonSaveManager.h"
#include "game/persistence/ProgressionSaveData.h"

namespace game {

// What a windmill's save reads: exactly the saved fields' types, so nothing narrows.
template <class T>
concept SavedWindmill = requires(const T& windmill) {
    { windmill.Id() } -> std::same_as<std::int32_t>;
    { windmill.Level() } -> std::same_as<std::int32_t>;
    { windmill.LastGenerationTime() } -> std::same_as<double>;
};

template <class T>
concept SavedCharger = requires(const T& charger) {
    { charger.Id() } -> std::same_as<std::int32_t>;
    { charger.IsUnlocked() } -> std::same_as<bool>;
    { charger.ChargedAmount() } -> std::same_as<float>;
};

// A list entry as a pointer: raw pointers as they are, weak handles (engine::Ref) through Get().
template <class Entry>
auto* SavedObjectOf(const Entry& entry) {
    if constexpr (std::is_pointer_v<Entry>)
        return entry;
    else
        return entry.Get();
}

template <class Range>
using SavedObjectType =
    std::remove_cvref_t<decltype(*SavedObjectOf(std::declval<std::ranges::range_reference_t<Range>>()))>;

// A range of pointers or weak handles to windmills.
template <class Range>
concept WindmillList = std::ranges::input_range<Range> && SavedWindmill<SavedObjectType<Range>>;
template <class Range>
concept ChargerList = std::ranges::input_range<Range> && SavedCharger<SavedObjectType<Range>>;

class ProgressionSaveManager final : public BaseJsonSaveManager<ProgressionSaveData> {
public:
    // Opens progression.dat on first use.
    JsonSerializer<ProgressionSaveData>& Serializer() override;

    // The lists are valid until the next load or clear replaces the record.
    const std::vector<WindmillSaveData>& Windmills() { return Serializer().Data().Windmills; }
    const std::vector<ChargerSaveData>& Chargers() { return Serializer().Data().Chargers; }
    std::int32_t Currency() { return Serializer().Data().Currency; }
    std::int32_t IncomeLevel() { return Serializer().Data().IncomeLevel; }
    std::int32_t IncomeCost() { return Serializer().Data().IncomeCost; }
    std::int32_t WindmillCost() { return Serializer().Data().WindmillCost; }
    double SavedAt() { return Serializer().Data().SavedAt; }
    std::int32_t OfflinePayout() { return Serializer().Data().OfflinePayout; }

    // Each stores the value, then writes the whole file.
    void SaveCurrency(std::int32_t currency) { SetCurrency(currency, true); }
    void SaveIncomeLevel(std::int32_t incomeLevel) { SetIncomeLevel(incomeLevel, true); }
    void SaveIncomeCost(std::int32_t incomeCost) { SetIncomeCost(incomeCost, true); }
    void SaveWindmillCost(std::int32_t windmillCost) { SetWindmillCost(windmillCost, true); }

    // Each stores the value; with `save` the whole file is written, else only memory
    // changes, so that several fields can reach the file in one write.
    void SetCurrency(std::int32_t currency, bool save);
    void SetIncomeLevel(std::int32_t incomeLevel, bool save);
    void SetIncomeCost(std::int32_t incomeCost, bool save);
    void SetWindmillCost(std::int32_t windmillCost, bool save);
    void SetSavedAt(double savedAt, bool save);
    void SetOfflinePayout(std::int32_t offlinePayout, bool save);

    // The stored list becomes one record per windmill, in the given order; then the file is written.
    template <WindmillList Range>
    void SaveWindmills(const Range& windmills) {
        auto& records = Serializer().Data().Windmills;
        records.clear();
        std::size_t index = 0;
        for (const auto& entry : windmills) {
            if (const auto* windmill = LiveEntry(SavedObjectOf(entry), "SaveWindmills", index++))
                records.push_back({windmill->Id(), windmill->Level(), windmill->LastGenerationTime()});
        }
        SaveData();
    }

    template <ChargerList Range>
    void SaveChargers(const Range& chargers) {
        SetChargers(chargers, true);
    }

    template <ChargerList Range>
    void SetChargers(const Range& chargers, bool save) {
        auto& records = Serializer().Data().Chargers;
        records.clear();
        std::size_t index = 0;
        for (const auto& entry : chargers) {
            if (const auto* charger = LiveEntry(SavedObjectOf(entry), "SaveChargers", index++))
                records.push_back({charger->Id(), charger->IsUnlocked(), charger->ChargedAmount()});
        }
        if (save) SaveData();
    }

private:
    // An empty entry (a destroyed object) has nothing to save; the rest of the
    // level still must be, so it is left out with a warning instead of failing the save.
    template <class Saved>
    static const Saved* LiveEntry(const Saved* object, const char* operation, std::size_t index) {
        if (!object)
            engine::Log::Warning(std::string(operation) + ": entry " + std::to_string(index) +
                                 " is gone; saved without it");
        return object;
    }
};

}  // namespace game
