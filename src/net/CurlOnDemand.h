#pragma once
// libcurl is loaded by name when a transfer first needs it (CurlOnDemand.cpp), and can be let go
// of again once the launcher knows that no transfer is coming: with the TLS and other libraries
// it brings, it holds several MiB that an idle launcher has no use for.

namespace vantel {

// Ends libcurl's global state and unloads it, with whatever of its libraries nothing else keeps:
// at once when no transfer holds any of its handles or lists, otherwise on the thread of the
// transfer that lets go of the last one. A later transfer loads it again, just as the first did.
// A process that asked libcurl to leave its resolver threads behind (CURLOPT_QUICK_EXIT) keeps it
// loaded, as those threads may still run its code.
void UnloadCurlWhenIdle();

} // namespace vantel
