/*
 * Bounded copy that terminates whenever size is positive: size 4 with "hello" writes "hel" and a
 * zero.
 */
#include "VxUtility.h"

namespace vxUtility {

char* vxStrncpy(char* destination, const char* source, int size)
{
    if (!destination || size <= 0)
        return destination;
    int i = 0;
    if (source) {
        for (; i < size - 1 && source[i]; ++i)
            destination[i] = source[i];
    }
    destination[i] = '\0';
    return destination;
}

} // namespace vxUtility
