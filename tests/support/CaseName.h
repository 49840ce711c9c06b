#pragma once
#include <string>

namespace vantel::test {

// Names each row of a parameterised test by its "name" member.
struct CaseName {
    template <class Param> std::string operator()(const Param& row) const { return row.param.name; }
};

} // namespace vantel::test
