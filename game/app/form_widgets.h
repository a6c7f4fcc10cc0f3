#pragma once

#include <string>
#include <string_view>

#include "engine/kernel/gp_structure.h"
#include "gui/gp_controls.h"
#include "gui/gp_interface.h"
#include "gui/gp_label.h"

namespace zorbrix::form_widgets {

// A widget by name anywhere below `parent` (forms hold their widgets one or two levels deep).
inline TGPStructure* FindBelow(const TGPStructure* parent, std::string_view name) {
    if (parent == nullptr) {
        return nullptr;
    }
    if (TGPStructure* direct = parent->FindWidget(name)) {
        return direct;
    }
    for (std::int32_t i = 0; i < parent->WidgetCount(); ++i) {
        if (TGPStructure* found = FindBelow(parent->WidgetAt(i), name)) {
            return found;
        }
    }
    return nullptr;
}

template <class W>
W* Find(const TGPStructure* parent, std::string_view name) {
    return dynamic_cast<W*>(FindBelow(parent, name));
}

// The form a widget belongs to: itself when it is a form, else the nearest form above it.
inline TGPStructure* FormOf(TGPStructure& sender) {
    TGPInterface* w = dynamic_cast<TGPInterface*>(&sender);
    while (w != nullptr) {
        if (w->ClassName() == "TGPForm") {
            return w;
        }
        w = w->ParentWidget();
    }
    return nullptr;
}

inline void SetLabel(const TGPStructure* form, std::string_view name, std::string_view text) {
    if (auto* label = Find<TGPLabel>(form, name)) {
        label->Text = std::string(text);
    }
}

inline void SetEnabled(const TGPStructure* form, std::string_view name, bool enabled) {
    if (auto* button = Find<TGPButton>(form, name)) {
        button->Enabled = enabled;
    }
}

}  // namespace zorbrix::form_widgets
