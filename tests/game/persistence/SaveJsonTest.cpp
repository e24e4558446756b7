/*
 * Pins down the JSON text of the level and progression records in both directions. Writing is
 * compared character by character with fixed texts, and reading is checked for numbers, layout,
 * missing, extra and repeated properties, and damage. Most number tests go through a full write
 * and read, so an error on either side shows. Failures are expected as SaveFormatError, whose
 * pointer names the element at fault. A change to a record's fields or defaults has to be matched
 * in the expected texts.
 */
#include "game/persistence/SaveJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/persistence/LevelSaveData.h"
#include "game/persistence/ProgressionSaveData.h"
#include "support/game/SaveFolder.h"

using namespace game;
using namespace save_testing;

namespace {

// The record that ProgressionInPlay spells out, so the two must be changed together. Fields not
// set here keep their defaults and appear in the text as well.
ProgressionSaveData InPlay() {
    ProgressionSaveData data;
    data.Windmills = {{0, 2, 1712000000.25}, {3, 1, 1712000001.5}};
    data.Chargers = {{0, true, 40.0f}, {1, true, 12.5f}, {2, false, 0.0f}};
    data.Currency = 125;
    data.IncomeLevel = 1;
    data.IncomeCost = 36;
    return data;
}

// Compares floats by representation, because -0.0f == 0.0f is true and would hide a lost sign.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Sends one float through a whole progression record, so it passes the same writer and reader as a
// real save.
float ChargeRoundTrip(float amount) {
    ProgressionSaveData data;
    data.Chargers = {{0, false, amount}};
    return SaveJson::Read<ProgressionSaveData>(SaveJson::Write(data)).Chargers.at(0).ChargedAmount;
}

}  // namespace

// --- the exact texts ---------------------------------------------------------

TEST(SaveJsonText, DefaultRecordsWriteTheirExactTexts) {
    EXPECT_EQ(SaveJson::Write(LevelSaveData{}), LevelDefaults);
    EXPECT_EQ(SaveJson::Write(ProgressionSaveData{}), ProgressionDefaults);
}

TEST(SaveJsonText, AProgressionInPlayWritesItsExactText) { EXPECT_EQ(SaveJson::Write(InPlay()), ProgressionInPlay); }

// Reading alone could drop something and still compare equal to a record with the same loss.
// Writing the result again and comparing the text closes that gap.
TEST(SaveJsonText, EachExactTextReadsBackToItsRecordAndWritesAgainUnchanged) {
    EXPECT_EQ(SaveJson::Read<LevelSaveData>(LevelDefaults), LevelSaveData{});
    EXPECT_EQ(SaveJson::Read<ProgressionSaveData>(ProgressionDefaults), ProgressionSaveData{});
    EXPECT_EQ(SaveJson::Read<ProgressionSaveData>(ProgressionInPlay), InPlay());
    for (const auto& text : {ProgressionDefaults, ProgressionInPlay})
        EXPECT_EQ(SaveJson::Write(SaveJson::Read<ProgressionSaveData>(text)), text);
    EXPECT_EQ(SaveJson::Write(SaveJson::Read<LevelSaveData>(LevelDefaults)), LevelDefaults);
}

// LastGenerationTime is a double and ChargedAmount a float, and both must write 0.0 or 40.0 with
// the point, while integer fields such as Level stay bare.
TEST(SaveJsonText, WholeNumbersKeepADecimalPointInBothFloatWidths) {
    ProgressionSaveData data;
    data.Windmills = {{4, 3, 0.0}};
    data.Chargers = {{0, true, 40.0f}};
    EXPECT_EQ(SaveJson::Write(data),
              R"({"Windmills":[{"Id":4,"Level":3,"LastGenerationTime":0.0}],)"
              R"("Chargers":[{"Id":0,"IsUnlocked":true,"ChargedAmount":40.0}],)"
              R"("Currency":-1,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1,"SavedAt":0.0,"OfflinePayout":0})");
}

TEST(SaveJsonText, ALevelWithRepeatsListsThemInOrder) {
    // The indices are deliberately unsorted, so a writer that ordered them would fail.
    LevelSaveData data{7, 12, {3, 0, 2}};
    EXPECT_EQ(SaveJson::Write(data), R"({"CurrentLevelIndex":7,"CurrentLevelNo":12,"LevelIndicesToRepeat":[3,0,2]})");
}

// --- numbers survive the round trip ------------------------------------------

TEST(SaveJsonNumbers, FloatsReadBackToTheSameBits) {
    // Read through a double, 7.038531e-26 would land exactly halfway between two floats and round wrongly.
    const float special[] = {0.1f,
                             7.03853069e-26f,
                             -7.03853069e-26f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(),
                             -0.0f,
                             1e20f};
    for (float f : special) EXPECT_EQ(Bits(ChargeRoundTrip(f)), Bits(f)) << f;

    // The fixed seed makes a failure repeatable. Drawing raw bit patterns instead of values from a
    // range spreads the samples over the exponents, very small and very large ones included.
    std::mt19937 random(20260304);
    for (int i = 0; i < 20000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Some patterns are NaN or infinity, which the writer refuses, so they are skipped.
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(Bits(ChargeRoundTrip(f)), Bits(f)) << f;
    }
}

TEST(SaveJsonNumbers, AFloatTooSmallForItsWidthReadsAsZeroOfItsSign) {
    // 1e-50 lies below the smallest subnormal float, about 1.4e-45. It must underflow to zero and
    // not be refused as out of range, and the sign must survive.
    const auto data =
        SaveJson::Read<ProgressionSaveData>(R"({"Chargers":[{"ChargedAmount":1e-50},{"ChargedAmount":-1e-50}]})");
    EXPECT_EQ(Bits(data.Chargers.at(0).ChargedAmount), Bits(0.0f));
    EXPECT_EQ(Bits(data.Chargers.at(1).ChargedAmount), Bits(-0.0f));
}

TEST(SaveJsonNumbers, DoublesAndIntegerLimitsReadBackUnchanged) {
    ProgressionSaveData data;
    // Both ends of the 32-bit range sit in one entry. The doubles are a time with a long fraction,
    // the largest finite value, and 0.1, which has no exact binary form.
    data.Windmills = {
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 1712000001.1234567},
        {0, 1, std::numeric_limits<double>::max()},
        {0, 1, 0.1}};
    EXPECT_EQ(SaveJson::Read<ProgressionSaveData>(SaveJson::Write(data)), data);
}

TEST(SaveJsonNumbers, NonFiniteValuesAreRefusedNamingTheField) {
    ProgressionSaveData data;
    // The first charger is valid, so the pointer must carry index 1 and not just name the list.
    data.Chargers = {{0, true, 1.0f}, {1, true, std::numeric_limits<float>::quiet_NaN()}};
    try {
        SaveJson::Write(data);
        FAIL() << "expected a SaveFormatError";
    } catch (const SaveFormatError& e) {
        EXPECT_EQ(e.Pointer(), "/Chargers/1/ChargedAmount");
    }
    // Removes the NaN, so that the infinity in the double field is the only thing left to refuse.
    data.Chargers.clear();
    data.Windmills = {{0, 1, std::numeric_limits<double>::infinity()}};
    EXPECT_THROW(SaveJson::Write(data), SaveFormatError);
}

// --- reading is lenient about layout, strict about types ---------------------

TEST(SaveJsonReading, PropertiesMayComeInAnyOrderWithSpacesAndAByteOrderMark) {
    // The three bytes of the mark are followed by a brace. A hex escape swallows as many hex
    // digits as follow it, so a letter from a to f directly after \xBF would change the byte.
    const std::string text =
        "\xEF\xBB\xBF{ \"CurrentLevelNo\" : 12,\n  \"LevelIndicesToRepeat\": [ 3, 0 ],\n  \"CurrentLevelIndex\": 7 }\n";
    EXPECT_EQ(SaveJson::Read<LevelSaveData>(text), (LevelSaveData{7, 12, {3, 0}}));
}

TEST(SaveJsonReading, AMissingPropertyKeepsTheRecordsDefault) {
    const auto data = SaveJson::Read<ProgressionSaveData>(R"({"IncomeLevel":2,"Chargers":[{"Id":1}]})");
    EXPECT_EQ(data.Currency, -1);  // the level's initial currency applies
    EXPECT_EQ(data.IncomeLevel, 2);
    EXPECT_EQ(data.IncomeCost, -1);
    EXPECT_EQ(data.Chargers, (std::vector<ChargerSaveData>{{1, false, 0.0f}}));
    EXPECT_TRUE(data.Windmills.empty());
    // A windmill without a Level gets 1 and not 0, so the default comes from the record type and
    // not from zeroed memory.
    EXPECT_EQ(SaveJson::Read<WindmillSaveData>("{}").Level, 1);
}

TEST(SaveJsonReading, ExtraPropertiesAreIgnoredAtEveryDepth) {
    // The extras reuse real names at the wrong depth: an Id at the top, and a Level of 9 and a
    // Currency of 7 inside Extra. A reader that matched names without regard to depth would end
    // with 9 or 7 in place of Level 4 and Currency 9.
    const auto data = SaveJson::Read<ProgressionSaveData>(
        R"({"Version":3,"Id":5,"Currency":9,)"
        R"("Windmills":[{"Id":2,"Colour":"red","Level":4,"Extra":{"x":[1,{"Level":9}],"Currency":7}}],)"
        R"("Notes":[[{}],null,"Currency"]})");
    EXPECT_EQ(data.Currency, 9);
    EXPECT_EQ(data.Windmills, (std::vector<WindmillSaveData>{{2, 4, 0.0}}));
}

TEST(SaveJsonReading, ARepeatedPropertyKeepsItsLastValue) {
    // The second Windmills list replaces the first instead of adding to it: two entries and then
    // one leave only Id 3, with the default Level 1.
    const auto data = SaveJson::Read<ProgressionSaveData>(
        R"({"Currency":1,"Windmills":[{"Id":1},{"Id":2}],"Currency":2,"Windmills":[{"Id":3}]})");
    EXPECT_EQ(data.Currency, 2);
    EXPECT_EQ(data.Windmills, (std::vector<WindmillSaveData>{{3, 1, 0.0}}));
}

TEST(SaveJsonReading, WholeNumbersAreAcceptedForFloatFields) {
    const auto data = SaveJson::Read<ProgressionSaveData>(
        R"({"Windmills":[{"LastGenerationTime":1712000000}],"Chargers":[{"ChargedAmount":40}]})");
    EXPECT_EQ(data.Windmills.at(0).LastGenerationTime, 1712000000.0);
    EXPECT_EQ(data.Chargers.at(0).ChargedAmount, 40.0f);
}

class SaveJsonDamage : public ::testing::TestWithParam<DamagedFile> {};

// The reason is looked for as a part of the message, so the rest of the wording may change without
// breaking the cases.
TEST_P(SaveJsonDamage, TextThatDoesNotHoldTheRecordIsAFormatErrorSayingWhereAndWhy) {
    try {
        SaveJson::Read<ProgressionSaveData>(GetParam().text);
        FAIL() << "expected a SaveFormatError";
    } catch (const SaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, SaveJsonDamage, ::testing::ValuesIn(DamagedProgressionFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveJsonReading, ALevelListWithAnElementOfTheWrongTypeIsAFormatError) {
    try {
        // The string "2" is not converted to a number, and the pointer gives the position of the
        // bad element, 1, counted from zero.
        SaveJson::Read<LevelSaveData>(R"({"LevelIndicesToRepeat":[1,"2"]})");
        FAIL() << "expected a SaveFormatError";
    } catch (const SaveFormatError& e) {
        EXPECT_EQ(e.Pointer(), "/LevelIndicesToRepeat/1");
        EXPECT_EQ(e.Reason(), "expected a 32-bit integer, found a string");
    }
}
