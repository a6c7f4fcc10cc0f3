/*
 * Turns a binary interface stream into live widgets under a kernel and can write the tree back.
 * The constructor reads the header, the name list and the root widgets; ReadWidget creates each
 * widget by class name, takes one name and value pair per published property, then recurses into
 * the children. The fields are read through in_ one after another, so the order of the reads is
 * the format. Header, NameList, RootWidgets and records_ keep what WriteBack needs. Format and
 * read errors carry a place and an offset, which InterfaceErrorDetail gets back out.
 */
#include "gui/interfaces_stream.h"

#include <functional>
#include <utility>

#include "engine/kernel/gp_kernel.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/stream_errors.h"
#include "gui/gp_controls.h"
#include "gui/gp_edit.h"
#include "gui/gp_form.h"
#include "gui/gp_grid.h"
#include "gui/gp_images.h"
#include "gui/gp_label.h"
#include "gui/handler_table.h"
#include "gui/property_list.h"
#include "platform/system/utilities.h"

namespace zorbrix {

namespace {

// Smallest widget record: three empty long strings.
constexpr std::size_t kMinWidgetRecord = 12;
// Each pair is at least two empty long strings.
constexpr std::size_t kMinPair = 8;

struct ClassEntry {
    std::string_view name;
    TGPInterface& (*create)(TGPStructure* owner);
};

// The table needs function pointers of one exact type, so this wraps each CreateWidget<W> and
// returns its result as the base type.
template <class W>
TGPInterface& Make(TGPStructure* owner) {
    return CreateWidget<W>(owner, kInterfaceIDClass);
}

constexpr ClassEntry kClasses[] = {
    {"TGPForm", &Make<TGPForm>},           {"TGPLabel", &Make<TGPLabel>},
    {"TGPButton", &Make<TGPButton>},       {"TGPCheckBox", &Make<TGPCheckBox>},
    {"TGPTrackBar", &Make<TGPTrackBar>},   {"TGPCustomGrid", &Make<TGPCustomGrid>},
    {"TGPEdit", &Make<TGPEdit>},           {"TGPImage", &Make<TGPImage>},
    {"TGPRollImage", &Make<TGPRollImage>}, {"TGPSlideShow", &Make<TGPSlideShow>},
    {"TGPLogo", &Make<TGPLogo>},
};

std::string At(std::size_t offset) {
    return "offset " + std::to_string(offset);
}

// The error raised again with where it happened, keeping its class for the caller's guard.
[[noreturn]] void RaiseWithDetail(const std::exception_ptr& error, const std::string& detail) {
    // Rethrowing lets the catch clauses pick by the error's real type. An error that no clause
    // matches passes through as it is, with no detail added.
    try {
        std::rethrow_exception(error);
    } catch (const EConvertError& e) {
        throw DetailedError<EConvertError>(e.what(), detail);
    } catch (const EComponentError& e) {
        throw DetailedError<EComponentError>(e.what(), detail);
    } catch (const ERangeError& e) {
        throw DetailedError<ERangeError>(e.what(), detail);
    }
}

}  // namespace

// DetailedError is a separate type for each error class, so each needs its own cast; a new one
// thrown in this code must be added here, or its detail comes back empty.
std::string InterfaceErrorDetail(const std::exception& error) {
    if (const auto* e = dynamic_cast<const DetailedError<EFLReadHeder>*>(&error)) {
        return e->Detail();
    }
    if (const auto* e = dynamic_cast<const DetailedError<EReadError>*>(&error)) {
        return e->Detail();
    }
    if (const auto* e = dynamic_cast<const DetailedError<EConvertError>*>(&error)) {
        return e->Detail();
    }
    if (const auto* e = dynamic_cast<const DetailedError<EComponentError>*>(&error)) {
        return e->Detail();
    }
    if (const auto* e = dynamic_cast<const DetailedError<ERangeError>*>(&error)) {
        return e->Detail();
    }
    return {};
}

// Names must match in letter case too. The widget is already inserted in owner when it is
// returned, so the pointer does not carry ownership.
TGPInterface* CreateWidgetByClassName(std::string_view className, TGPStructure& owner) {
    for (const ClassEntry& entry : kClasses) {
        if (entry.name == className) {
            return &entry.create(&owner);
        }
    }
    return nullptr;
}

// The header argument goes in with the expected signature and comes out as the header that was
// read. With an archive the caller's stream is used and stays the caller's; otherwise the file is
// opened here and ownStream_ holds it.
TBaseInterfacesStream::TBaseInterfacesStream(std::string fileName, std::uint16_t mode, TStreamHeader& header,
                                             TGPKernel* kernel, IEventTarget* eventTarget,
                                             TMissionStream* archive)
    : FileName(std::move(fileName)) {
    if (kernel == nullptr) {
        throw EFLInterfacesCreat("Ошибка создания Interfaces aKernel = nil");
    }
    Kernel = kernel;
    EventTarget = eventTarget;
    if (archive != nullptr) {
        Stream = archive;
    } else {
        ownStream_ = std::make_unique<TMissionStream>(FileName, mode);
        Stream = ownStream_.get();
    }
    in_ = Stream->Reader();

    const std::size_t start = in_.AbsolutePosition();
    auto read = TStreamHeader::ReadFrom(in_);
    if (!read || !read->SignatureMatches(header) || read->Version() != 1) {
        throw DetailedError<EFLReadHeder>(HeaderErrorMessage(FileName),
                                          At(start) + ": not an interface stream header of version 1");
    }
    Header = *read;
    // Overwritten only now, because the signature check above still needed the caller's values; a
    // rejected stream leaves them untouched.
    header = *read;
    Version = 1;

    const std::int32_t names = Count("name count", 4, "name list");
    NameList.reserve(static_cast<std::size_t>(names));
    for (std::int32_t i = 0; i < names; ++i) {
        NameList.push_back(LongString("name", "name list"));
    }

    // Only a stream opened from its own file loads its picture set, and does so before the widgets
    // are read. The name comes from the data, so it has to pass SafeRelativeName before it is
    // joined to ResourceDir.
    if (archive == nullptr) {
        const std::string picture = Header.PictureName();
        if (!picture.empty()) {
            const auto safe = platform::SafeRelativeName(picture);
            if (!safe) {
                throw EFOpenError("Cannot open file \"" + picture +
                                  "\". Not a name inside the resource folder");
            }
            LoadPixSetGP(platform::PathJoin(Kernel->ResourceDir(), *safe), kPixSetMaskContent, nullptr);
        }
    }

    const std::int32_t widgets = Count("widget count", kMinWidgetRecord, "forms");
    for (std::int32_t i = 0; i < widgets; ++i) {
        RootWidgets.push_back(ReadWidget(*Kernel, std::string(), 1));
    }
    Stream->SeekAfter(in_);
}

TBaseInterfacesStream::~TBaseInterfacesStream() = default;

std::string TBaseInterfacesStream::LongString(std::string_view field, const std::string& where) {
    const std::size_t at = in_.AbsolutePosition();
    std::string s = in_.String(field);
    if (in_.Failed()) {
        RaiseReadError(where, at);
    }
    return s;
}

void TBaseInterfacesStream::RaiseReadError(const std::string& where, std::size_t at) const {
    throw DetailedError<EReadError>(kStreamReadErrorMessage, where + ", " + At(at) + ": " + in_.Error());
}

// Rejects a bad count before a caller loops or reserves by it. With 12 bytes each, a count of 5
// needs 60 bytes and fails when 59 are left. The product is 64-bit because a large count times 12
// would overflow 32 bits, and the negative test comes first because the cast would turn -1 into a
// huge number.
std::int32_t TBaseInterfacesStream::Count(std::string_view field, std::size_t minBytesEach,
                                          const std::string& where) {
    const std::size_t at = in_.AbsolutePosition();
    const std::int32_t n = in_.I32(field);
    if (in_.Failed()) {
        throw DetailedError<EReadError>(kStreamReadErrorMessage, where + ", " + At(at) + ": " + in_.Error());
    }
    if (n < 0) {
        throw DetailedError<EFLReadHeder>(
            HeaderErrorMessage(FileName),
            where + ", " + At(at) + ": negative " + std::string(field) + " " + std::to_string(n));
    }
    if (static_cast<std::uint64_t>(n) * minBytesEach > in_.Remaining()) {
        throw DetailedError<EReadError>(kStreamReadErrorMessage,
                                        where + ", " + At(at) + ": " + std::string(field) + " " +
                                            std::to_string(n) + " cannot fit in the " +
                                            std::to_string(in_.Remaining()) + " bytes left");
    }
    return n;
}

// Reads one more widget into an existing owner: error places start with the owner's name, and
// nesting is counted from 1 again. The widget is not added to RootWidgets.
TGPInterface* TBaseInterfacesStream::ReadWidget(TGPStructure& owner) {
    return ReadWidget(owner, owner.Name, 1);
}

// Reads in the order of the record: two texts, class name, one pair per published property, child
// count, children. The widget is created and inserted as soon as its class is known, so until its
// Name pair arrives error messages show the automatic name.
TGPInterface* TBaseInterfacesStream::ReadWidget(TGPStructure& owner, const std::string& path,
                                                std::size_t depth) {
    const std::size_t start = in_.AbsolutePosition();
    const std::string container = path.empty() ? std::string("forms") : path;
    if (depth > kMaxLiveWidgetDepth) {
        throw DetailedError<EFLReadHeder>(HeaderErrorMessage(FileName),
                                          container + ", " + At(start) + ": widgets nested deeper than " +
                                              std::to_string(kMaxLiveWidgetDepth));
    }
    Record record;
    record.unused1 = LongString("unused text", container);
    record.unused2 = LongString("unused text", container);
    const std::string className = LongString("class name", container);
    TGPInterface* widget = CreateWidgetByClassName(className, owner);
    if (widget == nullptr) {
        // Its pairs and children cannot be stepped over without its class: a format error.
        throw DetailedError<EFLReadHeder>(
            HeaderErrorMessage(FileName),
            container + ", " + At(start) + ": unknown widget class \"" + className + "\"");
    }
    widget->EventTarget = EventTarget;
    auto where = [&](std::string_view what) {
        return (path.empty() ? std::string() : path + "/") + widget->Name + " (" + className + "), " +
               std::string(what);
    };

    const auto properties = widget->Published().All();
    record.stored.assign(properties.size(), false);
    if (properties.size() * kMinPair > in_.Remaining()) {
        throw DetailedError<EReadError>(kStreamReadErrorMessage,
                                        where("pairs") + ", " + At(in_.AbsolutePosition()) + ": " +
                                            std::to_string(properties.size()) + " pairs cannot fit in the " +
                                            std::to_string(in_.Remaining()) + " bytes left");
    }
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const PublishedProperty& property = properties[i];
        // The place of the pair is only spelled out for an error: most streams have none.
        auto pairPlace = [&] {
            return where("pair " + std::to_string(i + 1) + " (" + std::string(property.Name()) + ")");
        };
        const std::size_t at = in_.AbsolutePosition();
        const std::string name = in_.String("property name");
        if (in_.Failed()) {
            RaiseReadError(pairPlace(), at);
        }
        const std::size_t valueAt = in_.AbsolutePosition();
        const std::string value = in_.String("property value");
        if (in_.Failed()) {
            RaiseReadError(pairPlace(), valueAt);
        }
        if (property.Kind() == PropertyKind::Event) {
            // The pair binds the event it names, whichever event stands at this position.
            if (EventTarget != nullptr &&
                BindHandlerByName(EventTarget->PublishedHandlers(), *widget, value, name)) {
                // Find must point into the same array as properties, so that the subtraction gives
                // the index of the event that was bound, which need not be i.
                if (const PublishedProperty* named = widget->Published().Find(name)) {
                    record.stored[static_cast<std::size_t>(named - properties.data())] = true;
                }
            }
            continue;
        }
        // The pair has been consumed, so the next one still lines up with its property. An empty
        // pair also ends here, since its name does not match, and the property keeps the value it
        // has had since construction.
        if (property.Kind() == PropertyKind::Object || name != property.Name()) {
            continue;
        }
        try {
            // An empty result leaves the property alone and unmarked. Errors may come from the
            // conversion or from the setter, for example SetName with a name in use.
            if (const auto converted = ValueFromTextOrThrow(property.spec, value)) {
                SetPublishedValue(*widget, property, *converted);
                record.stored[i] = true;
            }
        } catch (const Exception&) {
            RaiseWithDetail(std::current_exception(),
                            pairPlace() + ", " + At(at) + ": value \"" + value + "\"");
        }
    }

    // Built after the pairs, since one of them may have renamed the widget.
    const std::string own = (path.empty() ? std::string() : path + "/") + widget->Name;
    const std::int32_t children = Count("child count", kMinWidgetRecord, own);
    records_.insert_or_assign(widget, std::move(record));
    for (std::int32_t i = 0; i < children; ++i) {
        ReadWidget(*widget, own, depth + 1);
    }
    return widget;
}

// Mirrors ReadWidget field by field. Marked properties go out with their present value, so a Left
// read as 10 and since moved to 25 is written as 25; unmarked ones go out as two empty strings
// whatever they hold now. A widget without a record has none marked.
void TBaseInterfacesStream::WriteWidget(const TGPInterface& widget, ByteWriter& out) const {
    const auto it = records_.find(&widget);
    const Record* record = it != records_.end() ? &it->second : nullptr;
    out.String(record != nullptr ? std::string_view(record->unused1) : std::string_view());
    out.String(record != nullptr ? std::string_view(record->unused2) : std::string_view());
    out.String(widget.ClassName());
    const auto properties = widget.Published().All();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const PublishedProperty& property = properties[i];
        const bool stored = record != nullptr && i < record->stored.size() && record->stored[i];
        if (!stored || !property.get) {
            out.String({});
            out.String({});
            continue;
        }
        out.String(property.Name());
        out.String(ValueToText(property.spec, property.get(widget)));
    }
    // The count is written ahead of the children, so widgets are collected first and other
    // structures are left out.
    std::vector<const TGPInterface*> children;
    for (std::int32_t i = 0; i < widget.WidgetCount(); ++i) {
        if (const auto* child = dynamic_cast<const TGPInterface*>(widget.WidgetAt(i))) {
            children.push_back(child);
        }
    }
    out.I32(static_cast<std::int32_t>(children.size()));
    for (const TGPInterface* child : children) {
        WriteWidget(*child, out);
    }
}

// Follows the constructor's order: header bytes, names, root widgets, each list after its count.
// RootWidgets holds plain pointers, so the widgets must still exist.
std::vector<std::uint8_t> TBaseInterfacesStream::WriteBack() const {
    // One writer for the whole stream: a writer per string cost two copies of each.
    ByteWriter out;
    out.Bytes(std::span<const std::uint8_t>(Header.Bytes.data(), Header.Bytes.size()));
    out.I32(static_cast<std::int32_t>(NameList.size()));
    for (const std::string& name : NameList) {
        out.String(name);
    }
    out.I32(static_cast<std::int32_t>(RootWidgets.size()));
    for (const TGPInterface* widget : RootWidgets) {
        WriteWidget(*widget, out);
    }
    return out.Take();
}

}  // namespace zorbrix
