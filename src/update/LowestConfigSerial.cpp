/*
 * Gives kLowestConfigSerial its value from the VANTEL_LOWEST_CONFIG_SERIAL build macro.
 */
#include "update/UpdatePublicKey.h"

namespace vantel {

const uint64_t kLowestConfigSerial = VANTEL_LOWEST_CONFIG_SERIAL;

} // namespace vantel
