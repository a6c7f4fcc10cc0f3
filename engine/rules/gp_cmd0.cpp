#include "engine/rules/gp_cmd0.h"

#include <string>

#include "engine/kernel/gp_kernel.h"

namespace zorbrix {

namespace {

TGPStructure* StructureAt(std::span<TCommandWord> record, std::size_t slot) {
    return slot < record.size() ? reinterpret_cast<TGPStructure*>(record[slot]) : nullptr;
}

std::string FormMusic(TGPStructure& form) {
    if (auto* widget = dynamic_cast<IFormWidget*>(&form)) {
        return std::string(widget->MIDIFile());
    }
    return {};
}

}  // namespace

TGP_CMD0::TGP_CMD0(TGPKernel& kernel) : TGPStructure(&kernel, 0) {}

void TGP_CMD0::Execute(std::span<TCommandWord> record) {
    if (record.empty()) {
        return;
    }
    record[0] = (record[0] & 0xFFFF) | (kCommandExecuted << 16);
    TGPKernel& kernel = *Kernel();
    const auto kind = static_cast<std::int16_t>(record[0] & 0xFFFF);
    switch (kind) {
        case cmd_EndGames:
            kernel.EndGames();
            break;
        case cmd_NextLevel:
            kernel.NextLevel(kernel);
            break;
        case cmd_Sound:
            if (kernel.SoundRequests) {
                kernel.SoundRequests->PlaySoundRequest(kernel, record);
            }
            break;
        case cmd_ShowMain:
            if (TGPStructure* form = StructureAt(record, 1)) {
                form->ShowMain(StructureAt(record, 2));
                const std::string music = FormMusic(*form);
                if (!music.empty() && kernel.PlayMusicFile(music, true, 0)) {
                    kernel.ContinueMusic();
                }
            }
            break;
        case cmd_Hide:
            if (TGPStructure* form = StructureAt(record, 1)) {
                form->Hide();
            }
            break;
        case cmd_Show:
            if (TGPStructure* form = StructureAt(record, 1)) {
                form->Show(StructureAt(record, 2));
                const std::string music = FormMusic(*form);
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
    TExecuteLine& line = kernel.CommandLine();
    if (!line.BeginExecute()) {
        return;
    }
    struct Finish {
        TExecuteLine& line;
        ~Finish() {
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
        kernel.Executor().Execute(record);
    }
}

}  // namespace zorbrix
