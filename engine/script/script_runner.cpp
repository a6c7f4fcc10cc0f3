/*
 * Connects game objects to their script units. InstallScripts stores a LoadScript callback that
 * holds one shared report list; when the callback runs, LoadObjectScript finds the unit, wraps it
 * in a TGPCode for that object, loads it and starts it. An exception during the search for the
 * unit becomes one report and a null script.
 */
#include "engine/script/script_runner.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/kernel/gp_kernel.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/script/code_unit_io.h"
#include "engine/script/code_unit_loader.h"
#include "engine/script/gp_code.h"
#include "engine/stream/resource.h"

namespace zorbrix {

namespace {

// The level pack is asked before the content archive, so a level's unit hides one of the same name
// in the content archive.
std::optional<CodeUnit> FindUnit(TGPKernel& kernel, std::string_view mdName) {
    bool archived = false;
    for (TGPResource* archive : {kernel.LevelArchive(), kernel.ContentArchive()}) {
        if (archive == nullptr) {
            continue;
        }
        archived = true;
        if (std::optional<CodeUnit> unit = LoadCodeUnit(*archive, mdName)) {
            return unit;
        }
    }
    // One open archive is enough to rule out loose files; the resource folder is read only when
    // both pointers are null.
    if (archived) {
        // A unit the archives do not hold: the object simply has no behaviour.
        return std::nullopt;
    }
    return LoadCodeUnitFile(kernel.ResourceDir(), mdName);
}

// Gives the tag for the report. Exceptions of neither known kind, such as std::bad_alloc, are
// logged as plain "Exception".
std::string ClassNameOf(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e); ours != nullptr) {
        return ours->ClassName();
    }
    if (dynamic_cast<const ECodeUnitFormat*>(&e) != nullptr) {
        return "ECodeUnitFormat";
    }
    return "Exception";
}

}  // namespace

std::unique_ptr<IObjectScript> LoadObjectScript(TGPObject& object, std::string_view mdName,
                                                const std::shared_ptr<TScriptReports>& reports) {
    TGPKernel* kernel = object.Kernel();
    if (kernel == nullptr || mdName.empty()) {
        return nullptr;
    }
    // This name is also the key of the report list, so a second object asking for the same broken
    // unit adds no further message.
    const std::string unitName = codeUnitEntryName(mdName);
    std::optional<CodeUnit> unit;
    try {
        unit = FindUnit(*kernel, mdName);
    } catch (const std::exception& e) {
        if (reports) {
            std::string message = e.what();
            if (const auto* format = dynamic_cast<const ECodeUnitFormat*>(&e); format != nullptr) {
                message += " (" + format->Detail() + ")";
            }
            reports->Report(unitName, ClassNameOf(e),
                            "unit " + unitName + " of class " + std::to_string(object.IDClass) +
                                " does not load: " + message + "; its objects go on without it");
        }
        return nullptr;
    }
    if (!unit) {
        return nullptr;
    }
    auto code = std::make_unique<TGPCode>(&object, kernel, unitName, reports);
    code->Load(*unit);
    code->Start();
    return code;
}

std::shared_ptr<TScriptReports> InstallScripts(TGPKernel& kernel, TScriptReports::Sink sink) {
    auto reports = std::make_shared<TScriptReports>(std::move(sink));
    // The cast gives null both for an absent pool and for one of another type. Throwing here
    // leaves the LoadScript callback as it was.
    if (dynamic_cast<TStackObject*>(kernel.Pool(sk_Object)) == nullptr) {
        throw std::logic_error("InstallScripts: the kernel has no object pool");
    }
    // The callback holds its own shared_ptr, so the report list lives on even if the caller drops
    // the returned one.
    ObjectSettingsOf(&kernel).LoadScript = [reports](TGPObject& object, const std::string& path) {
        return LoadObjectScript(object, path, reports);
    };
    return reports;
}

}  // namespace zorbrix
