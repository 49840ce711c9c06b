#pragma once
#include <QStringView>

namespace vantel {

// Reads a number the way the launcher's text fields always have been read: leading blanks and
// one sign allowed, decimal digits up to the first other character, 0 when there are none.
// Values beyond the 32-bit range are clamped to it.
int ParseLeadingInteger(QStringView text);

} // namespace vantel
