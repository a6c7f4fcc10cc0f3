#pragma once

#include <span>

#include "engine/kernel/gp_structure.h"
#include "engine/rules/execute_line.h"

namespace zorbrix {

// The command executor: carries out the records of the kernel's command line at the end of a
// tick. It keeps no state of its own; it reaches the kernel through its owner.
class TGP_CMD0 : public TGPStructure {
public:
    explicit TGP_CMD0(TGPKernel& kernel);

    // Marks the record executed, then acts by its kind; unknown kinds do nothing. Serials are
    // the line's serials beside the record's slots: a slot names a structure only while the
    // kernel still holds it with that serial; otherwise (or without serials) the record acts
    // as if the slot were empty, and a sound whose source is gone is dropped.
    void Execute(std::span<TCommandWord> record, std::span<const std::uint64_t> serials = {});
};

// Runs the kernel's command line once; re-entry does nothing. The line is cleared and its
// pending records take its place also when a command throws (the error travels on).
void RunCommandLine(TGPKernel& kernel);

}  // namespace zorbrix
