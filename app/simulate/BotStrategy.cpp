#include "app/simulate/BotStrategy.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace simulate {

int BotView::FreePoints() const { return static_cast<int>(std::count(pointLevels.begin(), pointLevels.end(), 0)); }

bool BotView::CanMerge() const {
    std::map<int, int> count;
    for (int level : pointLevels)
        if (level > 0 && level < maxWindmillLevel && ++count[level] >= 2) return true;
    return false;
}

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
// Before any car has paid: what a full station is guessed to bring a second, in charges.
constexpr double GuessedChargesPerStationSecond = 0.2;

// Currency a second one full station brings, watched or guessed.
double PerStationRate(const BotView& v) {
    if (v.fullStations > 0 && v.earnedPerSecond > 0) return v.earnedPerSecond / v.fullStations;
    return static_cast<double>(v.chargeIncome) * GuessedChargesPerStationSecond;
}

// Seconds a purchase takes to pay for itself.
double IncomePayback(const BotView& v) {
    if (!v.incomeUsable || v.fullStations == 0) return Never;
    const double gain =
        PerStationRate(v) * v.fullStations *
        (static_cast<double>(v.nextChargeIncome - v.chargeIncome) / std::max<long long>(1, v.chargeIncome));
    return gain > 0 ? static_cast<double>(v.incomePrice) / gain : Never;
}

// A windmill fills the stations still to fill sooner, and those bring cars sooner.
double WindmillPayback(const BotView& v) {
    const int unfilled = v.stations - v.fullStations;
    if (!v.windmillUsable || unfilled <= 0) return Never;
    if (v.FreePoints() == 0 && !v.CanMerge()) return Never;
    const double share = v.newWindmillProduction / (v.production + v.newWindmillProduction);
    const double gain = PerStationRate(v) * unfilled * share;
    return gain > 0 ? static_cast<double>(v.windmillPrice) / gain : Never;
}

// A merge is free: one that raises production while stations are still to fill pays back
// at once, and frees a point besides.
bool MergePays(const BotView& v) { return v.CanMerge() && v.fullStations < v.stations && v.mergeProductionGain > 0; }

class Cheapest final : public BotStrategy {
public:
    BotMove Choose(const BotView& v) const override {
        if (v.CanMerge()) return BotMove::Merge;
        const bool windmill = v.CanBuyWindmill(), income = v.CanBuyIncome();
        if (windmill && income) return v.windmillPrice <= v.incomePrice ? BotMove::BuyWindmill : BotMove::BuyIncome;
        if (windmill) return BotMove::BuyWindmill;
        if (income) return BotMove::BuyIncome;
        return BotMove::Wait;
    }
};

class BestReturn final : public BotStrategy {
public:
    BotMove Choose(const BotView& v) const override {
        if (MergePays(v)) return BotMove::Merge;
        const double windmill = WindmillPayback(v), income = IncomePayback(v);
        if (windmill == Never && income == Never) return BotMove::Wait;
        if (windmill <= income) {
            if (v.FreePoints() == 0) return BotMove::Merge;  // room first; WindmillPayback saw a pair
            return v.currency >= v.windmillPrice ? BotMove::BuyWindmill : BotMove::Wait;
        }
        return v.currency >= v.incomePrice ? BotMove::BuyIncome : BotMove::Wait;
    }
};

class SaveForLevel final : public BotStrategy {
public:
    BotMove Choose(const BotView& v) const override {
        if (MergePays(v)) return BotMove::Merge;
        // The stage needs every station full: windmills until they are.
        if (v.fullStations < v.stations && v.windmillUsable) {
            if (v.FreePoints() == 0 && v.CanMerge()) return BotMove::Merge;
            if (v.CanBuyWindmill()) return BotMove::BuyWindmill;
        }
        if (v.CanBuyIncome() && IncomeBringsTargetCloser(v)) return BotMove::BuyIncome;
        return BotMove::Wait;
    }

private:
    // Saving the rest at the present rate, against paying now and saving at the raised rate.
    static bool IncomeBringsTargetCloser(const BotView& v) {
        const double rate = v.earnedPerSecond;
        if (rate <= 0 || v.chargeIncome <= 0) return false;
        const double missing = static_cast<double>(std::max(0LL, v.targetCurrency - v.currency));
        if (missing <= 0) return false;
        const double raised = rate * static_cast<double>(v.nextChargeIncome) / static_cast<double>(v.chargeIncome);
        return (missing + static_cast<double>(v.incomePrice)) / raised < missing / rate;
    }
};

}  // namespace

const std::vector<std::string>& BotStrategy::Names() {
    static const std::vector<std::string> names{"cheapest", "best-return", "save"};
    return names;
}

std::unique_ptr<BotStrategy> BotStrategy::Make(const std::string& name) {
    if (name == "cheapest") return std::make_unique<Cheapest>();
    if (name == "best-return") return std::make_unique<BestReturn>();
    if (name == "save") return std::make_unique<SaveForLevel>();
    throw std::invalid_argument(fmt::format("no bot strategy '{}' (there are: cheapest, best-return, save)", name));
}

}  // namespace simulate
