#pragma once
class QWebEngineProfile;

namespace vantel {

// The one browser profile of the launcher and the game window. It keeps its HTTP cache and
// cookies on disk, under the user's data folder, so a player stays logged in between runs.
QWebEngineProfile* VantelWebProfile();

} // namespace vantel
