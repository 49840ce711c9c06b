#pragma once
// How deep the elements of a configuration document nest, found before rapidxml parses it: its
// parser recurses once per open element, so a document nested far deeper than the launcher's
// (a root with one level of children) is refused instead of exhausting the stack.
#include <QByteArray>

namespace vantel {

// The deepest element nesting a document may have.
inline constexpr int kMaxNesting = 32;

// True when text, as rapidxml's parse<0> reads it, nests its elements at most kMaxNesting deep
// and is not refused on the way (what the parser would throw on, the scan refuses too).
[[nodiscard]] bool NestingWithinLimit(const QByteArray& text);

} // namespace vantel
