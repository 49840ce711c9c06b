#pragma once
// The edit vantel-sign makes to a configuration document before signing it: the release goes
// into the one VantelRelease element the launcher's reader takes, and nowhere else.
#include "config/VantelRelease.h"

#include <optional>
#include <QByteArray>

namespace vantel {

// document with release written into the element ReadDownloadedConfigDocument takes the
// release from (the root's first VantelRelease child): that element's start tag is written anew
// and anything inside it kept. Without one, the element goes on its own line before the root's
// end tag, with the document's own line ending. Comments, CDATA sections, text, attribute
// values and elements elsewhere are never edited, whatever they contain.
//
// Nothing when the reader does not read document as Read (it is not well-formed, too large,
// has no root or no OfficeNet, or its release element breaks the element's rule), or does not
// read the edited document back as exactly release.
[[nodiscard]] std::optional<QByteArray> WithRelease(const QByteArray& document,
                                                    const VantelRelease& release);

} // namespace vantel
