// BotStrategy: how the bot player spends. A strategy sees what a player sees on the
// screen (BotView: the currency, the prices, which buttons are usable, the windmills on
// the board, the stations, and the income rate the bot has watched) and names the next
// move; the bot carries it out with fingers. Three strategies:
//   "cheapest"     buys the cheapest thing it can afford, merges every pair at once
//   "best-return"  buys what pays for itself soonest (waiting for it when it is not
//                  affordable yet); a merge that raises production costs nothing and pays
//                  at once, so it comes first while stations are still to fill; one that
//                  lowers it only makes room for a windmill
//   "save"         saves for the next level: windmills while stations are still to fill,
//                  merged as best-return merges, an income upgrade only when it brings
//                  the target closer than saving does
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace simulate {

struct BotView {
    double time = 0;  // seconds since the level started
    long long currency = 0;
    long long targetCurrency = 0;
    // The windmill button: usable (a slot is free) and its price.
    bool windmillUsable = false;
    long long windmillPrice = 0;
    bool incomeUsable = false;
    long long incomePrice = 0;
    long long chargeIncome = 0;      // what one car pays now
    long long nextChargeIncome = 0;  // what it pays after one more income upgrade
    bool stageShown = false;
    // The level of the windmill on each point; 0 for a free point.
    std::vector<int> pointLevels;
    int maxWindmillLevel = 0;
    double production = 0;             // electricity a second, all windmills
    double newWindmillProduction = 0;  // what one more level-1 windmill adds
    // What merging the lowest pair changes in production: the merged windmill against the
    // two it replaces (negative when a merge slows the charging); 0 without a pair.
    double mergeProductionGain = 0;
    int stations = 0;
    int fullStations = 0;
    double earnedPerSecond = 0;  // watched over the last half minute; 0 before any car paid

    int FreePoints() const;
    // Two windmills of one level below the highest, which a drag would merge.
    bool CanMerge() const;
    bool CanBuyWindmill() const { return windmillUsable && FreePoints() > 0 && currency >= windmillPrice; }
    bool CanBuyIncome() const { return incomeUsable && currency >= incomePrice; }
    // Nothing to buy, merge or take: the player can only wait.
    bool NothingToDo() const { return !stageShown && !CanMerge() && !CanBuyWindmill() && !CanBuyIncome(); }
};

enum class BotMove { Wait, Merge, BuyWindmill, BuyIncome };

class BotStrategy {
public:
    virtual ~BotStrategy() = default;
    // The next move; the bot takes the stage itself as soon as it shows.
    virtual BotMove Choose(const BotView& view) const = 0;

    // The names above, in that order.
    static const std::vector<std::string>& Names();
    // Throws std::invalid_argument naming the strategy when there is none of that name.
    static std::unique_ptr<BotStrategy> Make(const std::string& name);
};

}  // namespace simulate
