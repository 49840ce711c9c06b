// The launcher's banner movie, written tag by tag.
#pragma once

#include <QByteArray>

namespace artwork {

// A looping 886x536, 24 fps movie: a drifting glow, two flowing ribbons,
// a mountain silhouette and twinkling sparkles. Returned as a complete
// zlib-compressed ("CWS") SWF file.
QByteArray bannerMovie();

} // namespace artwork
