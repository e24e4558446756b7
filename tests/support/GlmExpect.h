// Component-wise comparison of GLM vectors in tests.
#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace testing_support {

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
