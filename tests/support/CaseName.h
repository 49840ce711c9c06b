#pragma once
// Table rows are named by their "name" member, in snake_case ("missing_url"). CaseName gives
// each case of a parameterised test its row's name; PrintTo shows a failing row by that name
// rather than as the bytes of its struct.
#include <ostream>
#include <string>

namespace vantel::test {

struct CaseName {
    template <class Param> std::string operator()(const Param& row) const { return row.param.name; }
};

// GoogleTest finds a printer by argument-dependent lookup, which does not reach a row struct in
// a test file's unnamed namespace; a table test brings this one in there:
//     using vantel::test::PrintTo;
template <class Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

} // namespace vantel::test
