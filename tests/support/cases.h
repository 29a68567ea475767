#ifndef VANTOREL_TESTS_CASES_H
#define VANTOREL_TESTS_CASES_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Parameterised cases carry a name of letters, digits and underscores, so that the test log
// and every CMake's test discovery show each case by name.
struct by_name {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

namespace cases {

// GoogleTest prints a failing case by its name rather than its bytes: it prints a value with
// the operator << that the value's namespace offers. A test file offers this one with
// "using cases::operator<<;" in the namespace of its case structs.
template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(os << c.name) {
    return os << c.name;
}

}  // namespace cases

#endif
