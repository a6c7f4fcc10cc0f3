/*
 * Runs the commands queued during a tick. RunCommandLine claims the line, rewinds it and passes
 * each record with its serials to Execute, which marks the record and calls the matching kernel or
 * form method. Commands queued meanwhile wait on the line's second buffer and are not run in the
 * same pass.
 */
#include "engine/rules/gp_cmd0.h"

#include <string>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/kernel_rules.h"

namespace zorbrix {

namespace {

// The structure a slot names, or nullptr when it names none or one the kernel no longer holds.
TGPStructure* StructureAt(const TGPKernel& kernel, std::span<TCommandWord> record,
                          std::span<const std::uint64_t> serials, std::size_t slot) {
    if (slot >= record.size() || slot >= serials.size() || record[slot] == 0) {
        return nullptr;
    }
    auto* structure = reinterpret_cast<TGPStructure*>(record[slot]);
    // The structure may already be freed, so the pointer is not dereferenced here; it is returned
    // only once the kernel confirms it together with its serial.
    return kernel.StillHolds(structure, serials[slot]) ? structure : nullptr;
}

std::string FormMusic(TGPStructure& form) {
    if (auto* widget = dynamic_cast<IFormWidget*>(&form)) {
        return std::string(widget->MIDIFile());
    }
    return {};
}

}  // namespace

TGP_CMD0::TGP_CMD0(TGPKernel& kernel) : TGPStructure(&kernel, 0) {}

void TGP_CMD0::Execute(std::span<TCommandWord> record, std::span<const std::uint64_t> serials) {
    if (record.empty()) {
        return;
    }
    // Marked before the command acts, so a record whose command throws already counts as executed.
    // The low half keeps the kind for the switch below.
    record[0] = (record[0] & 0xFFFF) | (kCommandExecuted << 16);
    TGPKernel& kernel = *Kernel();
    auto structureAt = [&](std::size_t slot) { return StructureAt(kernel, record, serials, slot); };
    const auto kind = static_cast<std::int16_t>(record[0] & 0xFFFF);
    switch (kind) {
        case cmd_EndGames:
            kernel.EndGames();
            break;
        case cmd_NextLevel:
            kernel.NextLevel(kernel);
            break;
        case cmd_Sound:
            if (kernel.SoundRequests && record.size() > 2) {
                TGPStructure* source = structureAt(2);
                // A null source has two meanings, and the raw slot tells them apart: zero is a
                // request made without a source, which still plays, while anything else named a
                // structure that is gone.
                if (source != nullptr || record[2] == 0) {
                    kernel.SoundRequests->PlaySoundRequest(kernel, record, source);
                }
            }
            break;
        case cmd_ShowMain:
            if (TGPStructure* form = structureAt(1)) {
                form->ShowMain(structureAt(2));
                const std::string music = FormMusic(*form);
                if (!music.empty() && kernel.PlayMusicFile(music, true, 0)) {
                    kernel.ContinueMusic();
                }
            }
            break;
        case cmd_Hide:
            if (TGPStructure* form = structureAt(1)) {
                form->Hide();
            }
            break;
        case cmd_Show:
            if (TGPStructure* form = structureAt(1)) {
                form->Show(structureAt(2));
                const std::string music = FormMusic(*form);
                // Here the music is continued whatever PlayMusicFile returns, whereas cmd_ShowMain
                // continues it only on success.
                if (!music.empty()) {
                    kernel.PlayMusicFile(music, true, 0);
                    kernel.ContinueMusic();
                }
            }
            break;
        default:
            break;
    }
}

void RunCommandLine(TGPKernel& kernel) {
    TKernelRules& rules = RulesOf(kernel);
    TExecuteLine& line = rules.CommandLine();
    if (!line.BeginExecute()) {
        return;
    }
    struct Finish {
        TExecuteLine& line;
        ~Finish() {
            // Clear has to come first: EndExecute copies the pending records into this line, and
            // clearing afterwards would wipe them.
            line.Clear();
            line.EndExecute();
        }
    } finish{line};
    line.Rewind();
    while (!line.AtEnd()) {
        std::span<TCommandWord> record = line.Next();
        if (record.empty()) {
            break;
        }
        rules.Executor().Execute(record, line.SerialsOf(record));
    }
}

}  // namespace zorbrix
