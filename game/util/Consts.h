// Consts: the fixed texts the game shares: save file names, preference keys, tags and
// the names the analytics hooks report.
#pragma once

namespace game {

struct Consts {
    struct FileNames {
        static constexpr const char* LEVELDATA = "level.dat";
        static constexpr const char* PROGRESSIONDATA = "progression.dat";
    };
    struct PrefKeys {
        static constexpr const char* HAPTIC = "Haptic";
        // 0..100, absent: 100.
        static constexpr const char* MUSIC_VOLUME = "MusicVolume";
        static constexpr const char* EFFECTS_VOLUME = "EffectsVolume";
        // 0 low, 1 high; absent: chosen from the frame time at start.
        static constexpr const char* QUALITY = "Quality";
        // Merges made on this installation, for the tips that stop once the player knows.
        static constexpr const char* MERGES = "Merges";
        // The highest windmill level ever made, for the first-time "NEW WINDMILL!".
        static constexpr const char* HIGHEST_WINDMILL = "HighestWindmill";
    };
    struct Tags {
        static constexpr const char* WINDMILL_POINT = "WindmillPoint";
    };
    // The physics layers the content puts the game's objects on (scripts/author_content.py
    // writes the same numbers, and a test holds them equal).
    struct Layers {
        static constexpr int ENTITY = 8;
        static constexpr int POINT = 9;
        static constexpr int GROUND = 10;
        static constexpr int CAR = 11;
    };
    struct AnalyticsEventNames {
        static constexpr const char* LEVEL_START = "Start";
        static constexpr const char* LEVEL_SUCCESS = "Success";
        static constexpr const char* LEVEL_FAIL = "Fail";
    };
    struct AnalyticsDataName {
        static constexpr const char* LEVEL = "Level";
    };
};

}  // namespace game
