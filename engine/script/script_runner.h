#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/script/script_reports.h"

namespace zorbrix {

class TGPKernel;
class TGPObject;
class IObjectScript;

// Makes the kernel's objects run their classes' scripts: TObjectSettings::LoadScript loads the
// unit named by the class's MDName from the level pack's "Code_Unit" section (then the content
// archive's; without either archive, the file of that name in the resource folder), starts it
// (VAR, ONCREATE) and binds its sections to the object's events. A unit that cannot be loaded
// or fails at run time is reported once through Sink and the object goes on without it.
// Returns the reports, for callers that want to know what failed. Call it after the kernel has
// its object pool (InstallObjectPools); std::logic_error without one.
std::shared_ptr<TScriptReports> InstallScripts(TGPKernel& kernel, TScriptReports::Sink sink);

// The unit for one object, as LoadScript makes it; nullptr when its class has no unit or the
// unit could not be loaded (reported).
std::unique_ptr<IObjectScript> LoadObjectScript(TGPObject& object, std::string_view mdName,
                                                const std::shared_ptr<TScriptReports>& reports);

}  // namespace zorbrix
