// Consts: the game's constant strings, in nested groups.
#pragma once

namespace Consts {

namespace FileNames {
inline constexpr const char* LEVELDATA = "level.dat";
inline constexpr const char* PROGRESSIONDATA = "progression.dat";
}  // namespace FileNames

namespace PrefKeys {
inline constexpr const char* HAPTIC = "Haptic";
}  // namespace PrefKeys

namespace Tags {
inline constexpr const char* WINDMILL_POINT = "WindmillPoint";
}  // namespace Tags

namespace AnalyticsEventNames {
inline constexpr const char* LEVEL_START = "Start";
inline constexpr const char* LEVEL_SUCCESS = "Success";
inline constexpr const char* LEVEL_FAIL = "Fail";
}  // namespace AnalyticsEventNames

namespace AnalyticsDataName {
inline constexpr const char* LEVEL = "Level";
}  // namespace AnalyticsDataName

}  // namespace Consts
