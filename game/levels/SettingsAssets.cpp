// The field descriptions of the level settings assets and their own rules.
#include <fmt/format.h>

#include "engine/content/AssetRef.h"
#include "engine/content/Template.h"
#include "engine/content/ValidationContext.h"
#include "engine/render/RenderSettings.h"
#include "game/levels/CarSettings.h"
#include "game/levels/ChargerSettings.h"
#include "game/levels/IncomeSettings.h"
#include "game/levels/LevelFacade.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/LightingSettings.h"
#include "game/levels/OfflineSettings.h"
#include "game/levels/WindmillSettings.h"
#include "game/windmills/Windmill.h"

#include "game/windmills/Windmill.h"

namespace game {

namespace {

// The comparison is negated so that NaN is reported along with zero and negative values; a plain
// value <= 0 would let NaN through.
void RequirePositive(engine::ValidationContext& v, const char* field, float value) {
    if (!(value > 0)) v.Error(field, "must be positive");
}

}  // namespace

// Beyond registering the fields, this checks what a single field cannot show: that the production
// speed can drive a timer, and that MaxLevel fits the looks the windmill template really has. The
// second check reads another asset, so changing the template can make unchanged settings fail.
void WindmillSettings::Describe(engine::TypeBuilder<WindmillSettings>& type) {
    type.Base<engine::Asset>().Asset();
    // Every purchase instantiates it.
    type.Field("WindmillTemplate", &WindmillSettings::WindmillTemplate).Required();
    type.Field("MaxLevel", &WindmillSettings::MaxLevel)
        .Field("InitialPurchaseCost", &WindmillSettings::InitialPurchaseCost)
        .Field("PurchaseCostMultiplier", &WindmillSettings::PurchaseCostMultiplier)
        .Field("InitialProductionSpeed", &WindmillSettings::InitialProductionSpeed)
        .Field("ProductionSpeedMultiplierPerLevel", &WindmillSettings::ProductionSpeedMultiplierPerLevel)
        .Field("ProductionSpeedMultiplierOnTap", &WindmillSettings::ProductionSpeedMultiplierOnTap)
        .Field("WindmillRotationSpeedMultiplierOnTap", &WindmillSettings::WindmillRotationSpeedMultiplierOnTap)
        .Field("ElectricProduction", &WindmillSettings::ElectricProduction)
        .Field("GainIndicatorTemplate", &WindmillSettings::GainIndicatorTemplate)
        .Field("GainIndicatorMoveDistance", &WindmillSettings::GainIndicatorMoveDistance)
        .Field("GainIndicatorMoveDuration", &WindmillSettings::GainIndicatorMoveDuration)
        .Field("GainIndicatorMoveEase", &WindmillSettings::GainIndicatorMoveEase)
        .Field("MoveDuration", &WindmillSettings::MoveDuration)
        .Field("MoveEase", &WindmillSettings::MoveEase)
        .Validate([](const WindmillSettings& s, engine::ValidationContext& v) {
            // A production step every 1/speed seconds: zero or less never produces.
            RequirePositive(v, "InitialProductionSpeed", s.InitialProductionSpeed);
            // A merge shows the next level's look: one missing ends the game at that merge.
            if (s.WindmillTemplate) {
                const std::size_t looks = Windmill::LevelLooksOf(*s.WindmillTemplate.Get());
                // With 10 looks a MaxLevel of 10 passes and 11 is reported. The sign test comes
                // before the cast because a negative int would become a huge std::size_t and be
                // reported as beyond the looks.
                if (s.MaxLevel > 0 && static_cast<std::size_t>(s.MaxLevel) > looks)
                    v.Error("MaxLevel", fmt::format("{} is beyond the {} level looks (_windmillLevelObjects) of {}",
                                                    s.MaxLevel, looks, s.WindmillTemplate.Path()));
            }
        });
}

// A capacity's place in the list is the Id of the charger that uses it, so reordering the list
// gives stations other capacities. Whether there are enough of them depends on the level's
// template, which this asset does not know; LevelSettings checks that. An error names the element,
// such as ChargerCapacities/2 for the third.
void ChargerSettings::Describe(engine::TypeBuilder<ChargerSettings>& type) {
    type.Base<engine::Asset>()
        .Asset()
        .Field("ChargerCapacities", &ChargerSettings::ChargerCapacities)
        .Validate([](const ChargerSettings& s, engine::ValidationContext& v) {
            // The fill ratio divides by the capacity.
            for (std::size_t i = 0; i < s.ChargerCapacities.size(); ++i)
                if (!(s.ChargerCapacities[i] > 0))
                    v.Error("ChargerCapacities/" + std::to_string(i), "capacity must be positive");
        });
}

// The charge income grows by IncomeMultiplier once per income level and is truncated: an
// InitialChargeIncome of 10 with a multiplier of 1.5 gives 10, 15 and 22 at levels 0, 1 and 2.
void IncomeSettings::Describe(engine::TypeBuilder<IncomeSettings>& type) {
    type.Base<engine::Asset>()
        .Asset()
        .Field("InitialPurchaseCost", &IncomeSettings::InitialPurchaseCost)
        .Field("PurchaseCostMultiplier", &IncomeSettings::PurchaseCostMultiplier)
        .Field("InitialChargeIncome", &IncomeSettings::InitialChargeIncome)
        .Field("IncomeMultiplier", &IncomeSettings::IncomeMultiplier);
}

// Both fields feed OfflineEarnings::Payout, the fraction as a factor of the pay per second and the
// hours as a cap on the seconds. Both rules are negated comparisons, so NaN is reported as well.
void OfflineSettings::Describe(engine::TypeBuilder<OfflineSettings>& type) {
    type.Base<engine::Asset>()
        .Asset()
        .Field("RateFraction", &OfflineSettings::RateFraction)
        .Field("CapHours", &OfflineSettings::CapHours)
        .Validate([](const OfflineSettings& s, engine::ValidationContext& v) {
            // More than the live pay would make closing the game the better way to play.
            if (!(s.RateFraction >= 0 && s.RateFraction <= 1)) v.Error("RateFraction", "must be between 0 and 1");
            // Zero is accepted and means no pay, since Payout caps the paid seconds at CapHours
            // times 3600; 0.5 pays for at most 1800 seconds.
            if (!(s.CapHours >= 0)) v.Error("CapHours", "must not be negative");
        });
}

// The only rule here tries CarMoneyFormat out on a sample integer, because a runtime format string
// is not checked at compile time. The formatted text is thrown away; only whether fmt throws
// matters.
void CarSettings::Describe(engine::TypeBuilder<CarSettings>& type) {
    type.Base<engine::Asset>()
        .Asset()
        .Field("MoveLimit", &CarSettings::MoveLimit)
        .Field("CarLayerMask", &CarSettings::CarLayerMask)
        .Field("RandomDistance", &CarSettings::RandomDistance)
        .Field("CarResetLocalZ", &CarSettings::CarResetLocalZ)
        .Field("CarEnterDuration", &CarSettings::CarEnterDuration)
        .Field("CarChargeDuration", &CarSettings::CarChargeDuration)
        .Field("CarExitDuration", &CarSettings::CarExitDuration)
        .Field("CarMoneyGainDelay", &CarSettings::CarMoneyGainDelay)
        .Field("CarMoneyFormat", &CarSettings::CarMoneyFormat)
        .Validate([](const CarSettings& s, engine::ValidationContext& v) {
            // A broken format would otherwise first fail when a car is paid.
            try {
                (void)fmt::format(fmt::runtime(s.CarMoneyFormat), 1);
            } catch (const fmt::format_error& e) {
                // An unmatched brace or a specifier an integer cannot take, such as {0:s}, ends up
                // here. Catching the exception turns it into an error on the field, with fmt's own
                // reason, and lets validation go on. A text without a placeholder passes, as fmt
                // ignores unused arguments.
                v.Error("CarMoneyFormat",
                        std::string("is not a valid format with the charge income as {0}: ") + e.what());
            }
        });
}

// The rules cover ranges and the one reference that a mode makes necessary. A field added to the
// class must be registered here to be authored, and written in ApplyTo to have an effect.
void LightingSettings::Describe(engine::TypeBuilder<LightingSettings>& type) {
    // The sun light is set by the scene, not authored here.
    type.Base<engine::Asset>()
        .Asset()
        .Field("SkyboxMaterial", &LightingSettings::SkyboxMaterial)
        .Field("LightingSource", &LightingSettings::LightingSource)
        .Field("LightingIntensityMultiplier", &LightingSettings::LightingIntensityMultiplier)
        .Field("SkyColor", &LightingSettings::SkyColor)
        .Field("EquatorColor", &LightingSettings::EquatorColor)
        .Field("GroundColor", &LightingSettings::GroundColor)
        .Field("AmbientColor", &LightingSettings::AmbientColor)
        .Field("ReflectionSource", &LightingSettings::ReflectionSource)
        .Field("Resolution", &LightingSettings::Resolution)
        .Field("Cubemap", &LightingSettings::Cubemap)
        .Field("ReflectionIntensityMultiplier", &LightingSettings::ReflectionIntensityMultiplier)
        .Field("Bounces", &LightingSettings::Bounces)
        .Field("Fog", &LightingSettings::Fog)
        .Field("FogColor", &LightingSettings::FogColor)
        .Field("Mode", &LightingSettings::Mode)
        .Field("Start", &LightingSettings::Start)
        .Field("End", &LightingSettings::End)
        .Field("Density", &LightingSettings::Density)
        .Field("DuskTint", &LightingSettings::DuskTint)
        .Validate([](const LightingSettings& s, engine::ValidationContext& v) {
            // Both bounds are allowed and NaN fails. Taking double lets the same check serve the
            // float multipliers and the int Bounces without losing precision.
            const auto within = [&](const char* field, double value, double least, double most) {
                if (!(value >= least && value <= most))
                    v.Error(field, fmt::format("{} is outside {} to {}", value, least, most));
            };
            within("LightingIntensityMultiplier", s.LightingIntensityMultiplier, 0, 8);
            within("ReflectionIntensityMultiplier", s.ReflectionIntensityMultiplier, 0, 1);
            within("Bounces", s.Bounces, 1, 5);
            // Factors of a light: below 0 the sun would take light away.
            for (int i = 0; i < 4; ++i)
                if (!(s.DuskTint[i] >= 0))
                    v.Error("DuskTint/" + std::to_string(i), fmt::format("{} is below 0", s.DuskTint[i]));
            // ApplyTo reads Cubemap only in the Custom mode, so under the other modes it may stay
            // empty.
            if (s.ReflectionSource == engine::DefaultReflectionMode::Custom && !s.Cubemap)
                v.Error("Cubemap", "a custom reflection needs a Cubemap");
        });
}

// Each mode is written together with only the values it uses. Values of another mode stay in the
// render settings from whatever was applied before: after a Trilight level, a Flat one leaves the
// three gradient colours behind. Code that reads them must therefore look at the mode first.
void LightingSettings::ApplyTo(engine::RenderSettings& r) const {
    using engine::AmbientMode;
    // A level without its own sky or sun keeps the scene's: clearing them would leave the
    // level lit by ambient light alone.
    if (SkyboxMaterial) r.skybox = SkyboxMaterial;
    if (SunSource) r.sun = SunSource;
    r.ambientMode = LightingSource;
    // LightingIntensityMultiplier takes effect only under Skybox; in the Flat and Trilight modes
    // brightness has to be authored into the colours themselves.
    switch (LightingSource) {
        case AmbientMode::Flat:
            r.ambientLight = AmbientColor;
            break;
        case AmbientMode::Trilight:
            r.ambientSkyColor = SkyColor;
            r.ambientEquatorColor = EquatorColor;
            r.ambientGroundColor = GroundColor;
            break;
        case AmbientMode::Skybox:
            r.ambientIntensity = LightingIntensityMultiplier;
            break;
        // Custom sets the mode alone: neither the colours nor the intensity of this asset are
        // applied.
        case AmbientMode::Custom:
            break;
    }
    // Resolution is skipped for a Custom reflection, which uses the given cubemap instead.
    // Intensity and bounces apply to both kinds, so they stand outside the branch.
    r.defaultReflectionMode = ReflectionSource;
    if (ReflectionSource == engine::DefaultReflectionMode::Custom)
        r.customReflection = Cubemap;
    else
        r.defaultReflectionResolution = Resolution;
    r.reflectionIntensity = ReflectionIntensityMultiplier;
    r.reflectionBounces = Bounces;
    // The flag is written before the early return, so that a level without fog switches off the
    // fog of the level before it.
    r.fog = Fog;
    if (!Fog) return;
    r.fogColor = FogColor;
    r.fogMode = Mode;
    // Linear fog takes the two distances and every other mode the density, so a mode added to the
    // enum would get the density too.
    if (Mode == engine::FogMode::Linear) {
        r.fogStartDistance = Start;
        r.fogEndDistance = End;
    } else {
        r.fogDensity = Density;
    }
}

// Required() belongs to the field registered just before it, so the order of this chain matters: a
// field inserted between the two would take over the requirement. OfflineSettings and Preview go
// without it because a level may leave them out.
void LevelSettings::Describe(engine::TypeBuilder<LevelSettings>& type) {
    type.Base<engine::Asset>()
        .Asset()
        .Field("LevelFacade", &LevelSettings::LevelFacade)
        .Required()
        .Field("InitialCurrency", &LevelSettings::InitialCurrency)
        .Field("TargetCurrency", &LevelSettings::TargetCurrency)
        .Field("BuyTutorialShowDelay", &LevelSettings::BuyTutorialShowDelay)
        .Field("MergeTutorialShowDuration", &LevelSettings::MergeTutorialShowDuration)
        .Field("WindmillSettings", &LevelSettings::WindmillSettings)
        .Required()
        .Field("ChargerSettings", &LevelSettings::ChargerSettings)
        .Required()
        .Field("IncomeSettings", &LevelSettings::IncomeSettings)
        .Required()
        .Field("CarSettings", &LevelSettings::CarSettings)
        .Required()
        .Field("LightingSettings", &LevelSettings::LightingSettings)
        .Required()
        .Field("OfflineSettings", &LevelSettings::OfflineSettings)
        .Field("Preview", &LevelSettings::Preview)
        .Validate([](const LevelSettings& s, engine::ValidationContext& v) {
            // Every charger of the level reads its capacity by its Id.
            if (!s.LevelFacade || !s.ChargerSettings) return;
            // LevelFacade's own rule keeps each Id equal to its index, so comparing the two counts
            // covers every Id: 4 chargers read capacities 0 to 3 and need at least 4. Spare
            // capacities are accepted, which lets levels with fewer chargers share the asset. A
            // template without a facade gives an empty list and passes here.
            const auto chargers = LevelFacade::ChargersOf(*s.LevelFacade.Get());
            const std::size_t capacities = s.ChargerSettings->ChargerCapacities.size();
            if (chargers.size() > capacities)
                v.Error("ChargerSettings", "holds " + std::to_string(capacities) + " capacities for the " +
                                               std::to_string(chargers.size()) + " chargers of " +
                                               s.LevelFacade.Path());
        });
}

}  // namespace game
