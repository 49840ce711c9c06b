#pragma once
// Stand-ins for what would block a launcher started by an automated test: message boxes and
// the default browser. A test that starts the real executable sets
//   VANTEL_SCRIPTED_MESSAGE_LOG=<file>   every box is appended to <file> and answered at once
//   VANTEL_SCRIPTED_MESSAGE_ANSWER=cancel   (default: ok)
//   VANTEL_SCRIPTED_WEB_LOG=<file>       web addresses are appended to <file>, no browser opens
// Without these variables nothing changes. Built only with VANTEL_TEST_DOUBLES (tests); a
// release build leaves this file out of the player's executable.

namespace vantel {

void InstallScriptedDoubles();

} // namespace vantel
