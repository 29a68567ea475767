#ifndef VANTOREL_TESTS_CASE_NAMES_H
#define VANTOREL_TESTS_CASE_NAMES_H

#include <gtest/gtest.h>

#include <string>

// Parameterised cases carry a name of letters, digits and underscores, so that the test log
// and every CMake's test discovery show each case by name.
struct by_name {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

#endif
