#pragma once

#include "FendryApi.h"

namespace vxUtility {

// Copies source into destination, writing at most size bytes with the terminating zero; reads
// the source only up to its terminator. A NULL source leaves an empty text; size <= 0 writes
// nothing. Returns destination.
FENDRY_API char* vxStrncpy(char* destination, const char* source, int size);

} // namespace vxUtility
