/*
 * Checks that a type described with a base the registry does not know is reported by name, and
 * that describing the base later settles it. The test works on the process-wide registry, so the
 * failing check has to run before LateBase is described.
 */
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Behaviour.h"

namespace {

class LateBase : public engine::Behaviour {};
class EarlyDerived : public LateBase {};

}  // namespace

TEST(TypeRegistry, ABaseThatNeverRegistersIsReportedNamingBothTypes) {
    engine::TypeBuilder<EarlyDerived>("EarlyDerived").Base<LateBase>().Component();
    try {
        engine::TypeRegistry::Global().RequireBases();
        // Reached only when RequireBases returns normally. FAIL records the failure and leaves the
        // test without throwing, so the handler below cannot swallow it.
        FAIL() << "a missing base must be reported";
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("EarlyDerived"), std::string::npos) << message;
        EXPECT_NE(message.find("LateBase"), std::string::npos) << message;
    }
    // Registered late, the base is found after all: the order of registration is free.
    engine::TypeBuilder<LateBase>("LateBase").Base<engine::Behaviour>();
    EXPECT_NO_THROW(engine::TypeRegistry::Global().RequireBases());
    const auto& registry = engine::TypeRegistry::Global();
    EXPECT_TRUE(registry.Find("EarlyDerived")->IsA(*registry.Find("Behaviour")));
}
