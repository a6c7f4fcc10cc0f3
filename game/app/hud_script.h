#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix {

class TGPStructure;

// The interface script of a level pack ("Strings"/"Script_Interface"): one status display widget
// a line, e.g.
//   TGPDataText.Create(OwnerClass=1, IDClass=1, Field=fd_Count, Left=50, Top=185, TxtFormat=%D)
// Lines beginning with ";" are comments.

// The value of Key (which includes its "=") in Line: the text after its first occurrence up to the
// first "," after it, else the first ")", else the first ";", else the end; empty when absent.
std::string ScriptValue(std::string_view line, std::string_view key);

// Takes (and removes) the first line for the panel class: its "OwnerClass=" is that integer and it
// does not begin with ";". False when none is left.
bool TakeScriptLine(std::vector<std::string>& lines, std::int32_t panelClass, std::string& line);

// Builds the widgets of the lines for one panel; a setting that is not a number is told to
// Report (tag, message) and the line goes on.
void BuildScriptedPanel(TGPStructure& panel, std::int32_t panelClass, std::vector<std::string>& lines,
                        const std::string& playerName,
                        const std::function<void(std::string_view, std::string_view)>& report);

}  // namespace zorbrix
