#pragma once
// Ends the launcher the orderly way when the session asks it to (SIGTERM, SIGINT, SIGHUP):
// the callback runs on the user-interface thread, where closing windows is allowed.
#include <functional>

namespace vantel {

void OnTerminationSignal(std::function<void()> callback);

} // namespace vantel
