#pragma once

namespace zorbrix::platform {

// Hands the heap's free pages back to the system. Loading leaves freed buffers (decoded files,
// directories read once) between the blocks still in use; the allocator keeps them for reuse
// unless asked.
void ReturnFreeHeapMemory();

}  // namespace zorbrix::platform
