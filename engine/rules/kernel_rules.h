#pragma once

#include <memory>

#include "engine/kernel/kernel_services.h"
#include "engine/rules/behaviour_table.h"
#include "engine/rules/execute_line.h"
#include "engine/rules/gp_cmd0.h"
#include "engine/rules/gp_orders.h"

namespace zorbrix {

class TGPKernel;

// The rules' side of a kernel: its command line and executor, the order and in-line command
// pools and the behaviour table. The kernel holds it through IKernelRules.
class TKernelRules : public IKernelRules {
public:
    explicit TKernelRules(TGPKernel& kernel);
    ~TKernelRules() override;

    void QueueShowMain(TGPStructure* form, TGPStructure* caller) override { line_.AddShowMain(form, caller); }
    void QueueShow(TGPStructure* form, TGPStructure* parameter) override { line_.AddShow(form, parameter); }
    void QueueHide(TGPStructure* form) override { line_.AddHide(form); }
    void RunCommands(TGPKernel& kernel) override { RunCommandLine(kernel); }

    TExecuteLine& CommandLine() { return line_; }
    TGP_CMD0& Executor() { return *executor_; }
    TListOrder& Orders() { return orders_; }
    TListInLineCom& InLineCommands() { return inLineCommands_; }
    TBehaviourTable& Behaviours() { return behaviours_; }

private:
    TExecuteLine line_;
    std::unique_ptr<TGP_CMD0> executor_;
    TListOrder orders_;
    TListInLineCom inLineCommands_;
    TBehaviourTable behaviours_;
};

// The kernel's rules, installed on first use.
TKernelRules& RulesOf(TGPKernel& kernel);

}  // namespace zorbrix
