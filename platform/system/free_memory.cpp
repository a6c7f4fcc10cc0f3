/*
 * Trims glibc's heap, asking for no extra slack at its top.
 */
#include "platform/system/free_memory.h"

#include <malloc.h>

namespace zorbrix::platform {

void ReturnFreeHeapMemory() {
    ::malloc_trim(0);
}

}  // namespace zorbrix::platform
