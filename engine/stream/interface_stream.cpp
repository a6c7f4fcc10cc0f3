/*
 * Converts the widget tree of an interface stream from bytes to plain structs and back. Reading
 * takes the header, the name list, an optional callback and then the widget records recursively; a
 * record is decoded by walking its class's property table, so table order gives the stored pairs
 * their meaning. A WidgetNameScope per container applies the duplicate-name rule both when reading
 * and when checking a tree for writing. Writing checks the whole tree before it emits bytes,
 * because the emitting pass relies on what the checks established.
 */
#include "engine/stream/interface_stream.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/stream/byte_writer.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "engine/stream/value_text.h"
#include "platform/system/utilities.h"

namespace zorbrix {

namespace {

// Smallest widget record: three empty long strings.
constexpr std::size_t kMinWidgetRecord = 12;

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Position of a property in its class's table, for keeping settings in stored order.
std::size_t rankIn(const WidgetClassSpec* cls, std::string_view property) {
    // SIZE_MAX ranks an unknown class or property behind every table entry, so putInOrder appends
    // such items in the order they arrive.
    if (cls == nullptr) {
        return SIZE_MAX;
    }
    for (std::size_t i = 0; i < cls->properties.size(); ++i) {
        if (cls->properties[i].name == property) {
            return i;
        }
    }
    return SIZE_MAX;
}

// Keeps at most one item per name. An item whose name is present replaces the old one in place; a
// new one goes before the first item of higher rank. With table order A, B, C and a list holding A
// and C, adding B gives rank 1, the search stops at C with rank 2, and the list becomes A, B, C.
template <typename T, typename NameOf>
void putInOrder(std::vector<T>& list, T item, const WidgetClassSpec* cls, NameOf nameOf) {
    auto same = std::find_if(list.begin(), list.end(), [&](const T& x) { return nameOf(x) == nameOf(item); });
    if (same != list.end()) {
        *same = std::move(item);
        return;
    }
    const std::size_t rank = rankIn(cls, nameOf(item));
    auto at =
        std::find_if(list.begin(), list.end(), [&](const T& x) { return rankIn(cls, nameOf(x)) > rank; });
    list.insert(at, std::move(item));
}

// Chooses the conversion by the kind in the class table, not by the setting's own kind, so the two
// have to agree. The enumeration case indexes the name table directly; for writeWidget,
// checkWidget has already established the kind and the range.
std::string settingText(const PropertySpec& spec, const PropertySetting& s) {
    switch (spec.kind) {
        case PropertyKind::Integer:
            return std::to_string(s.integer);
        case PropertyKind::Enumeration:
            return std::string(EnumValueNames(spec.enumType)[static_cast<std::size_t>(s.integer)]);
        case PropertyKind::Float:
            return FloatToText(s.real);
        case PropertyKind::Text:
            return s.text;
        case PropertyKind::Event:
        case PropertyKind::Object:
            break;
    }
    return {};
}

class StreamReader {
public:
    StreamReader(ByteReader& in, std::string_view fileName) : in_(in), fileName_(fileName) {}

    InterfaceStream Read(const TStreamHeader& expected,
                         const std::function<void(const InterfaceStream&)>& beforeWidgets) {
        InterfaceStream out;
        const std::size_t start = in_.AbsolutePosition();
        auto header = TStreamHeader::ReadFrom(in_);
        // The signature comes from the caller's expected header, while the version is fixed by
        // this code. The first test has to stay first, because a missing header must not be
        // dereferenced.
        if (!header || !header->SignatureMatches(expected) || header->Version() != kInterfaceStreamVersion) {
            throw DetailedError<EFLReadHeder>(
                HeaderErrorMessage(std::string(fileName_)),
                "offset " + std::to_string(start) + ": not an interface stream header of version 1");
        }
        out.header = *header;
        // An empty name still takes four bytes for its length, so 5 names with 16 bytes left need
        // at least 20 and are refused before space is reserved.
        const std::int32_t names = Count("name count", 4);
        out.names.reserve(static_cast<std::size_t>(names));
        for (std::int32_t i = 0; i < names; ++i) {
            out.names.push_back(LongString("name"));
        }
        // The callback sees the header and the names but an empty widget list, and an exception
        // from it stops the read before the first widget record.
        if (beforeWidgets) {
            beforeWidgets(out);
        }
        const std::int32_t widgets = Count("widget count", kMinWidgetRecord);
        WidgetNameScope kernel;
        for (std::int32_t i = 0; i < widgets; ++i) {
            out.widgets.push_back(Widget(kernel, 1));
        }
        return out;
    }

private:
    std::string Where() const { return "offset " + std::to_string(in_.AbsolutePosition()) + ": "; }

    [[noreturn]] void ReadError() { throw DetailedError<EReadError>(kStreamReadErrorMessage, in_.Error()); }
    [[noreturn]] void FormatError(const std::string& why, std::size_t at) {
        throw DetailedError<EFLReadHeder>(HeaderErrorMessage(std::string(fileName_)),
                                          "offset " + std::to_string(at) + ": " + why);
    }

    std::string LongString(std::string_view field) {
        std::string s = in_.String(field);
        if (in_.Failed()) {
            ReadError();
        }
        return s;
    }

    // Reads a count and bounds it by the bytes left, so damaged data cannot cause a huge reserve
    // or a long loop. minBytesEach is the least space one item can take; a value above the real
    // minimum would refuse valid streams. The product is formed in 64 bits so that a large count
    // cannot wrap.
    std::int32_t Count(std::string_view field, std::size_t minBytesEach) {
        const std::size_t at = in_.AbsolutePosition();
        const std::int32_t n = in_.I32(field);
        if (in_.Failed()) {
            ReadError();
        }
        if (n < 0) {
            FormatError("negative " + std::string(field) + " " + std::to_string(n), at);
        }
        if (static_cast<std::uint64_t>(n) * minBytesEach > in_.Remaining()) {
            throw DetailedError<EReadError>(kStreamReadErrorMessage,
                                            "offset " + std::to_string(at) + ": " + std::string(field) + " " +
                                                std::to_string(n) + " cannot fit in the " +
                                                std::to_string(in_.Remaining()) + " bytes left");
        }
        return n;
    }

    // Reads one record and, recursively, its children. The widget enters its container's name
    // scope before its properties are read, so a label's default name is tested even if the record
    // then gives it another Name.
    InterfaceWidget Widget(WidgetNameScope& container, std::size_t depth) {
        const std::size_t start = in_.AbsolutePosition();
        if (depth > kMaxWidgetDepth) {
            FormatError("widgets nested deeper than " + std::to_string(kMaxWidgetDepth), start);
        }
        InterfaceWidget w;
        w.unused1 = LongString("unused text");
        w.unused2 = LongString("unused text");
        w.className = LongString("class name");
        const WidgetClassSpec* cls = FindWidgetClass(w.className);
        if (cls == nullptr) {
            FormatError("unknown widget class \"" + w.className + "\"", start);
        }
        const std::size_t index = container.Count();
        // Labels can fail here: if the first widget was renamed to "TGPLabel1", a label inserted
        // second gets the default "TGPLabel1" and collides.
        if (!Insert(container, w.className)) {
            throw DetailedError<EComponentError>(
                DuplicateComponentMessage(w.className + std::to_string(index)),
                "offset " + std::to_string(start) + ": default label name already used");
        }

        // The stored pairs carry no count. One pair is consumed for each table entry, even when it
        // is then ignored, because a skipped pair would shift the rest of the record.
        for (const PropertySpec& spec : cls->properties) {
            const std::size_t at = in_.AbsolutePosition();
            std::string name = LongString("property name");
            std::string value = LongString("property value");
            if (spec.kind == PropertyKind::Event) {
                // The pair binds the event it names, whatever event stands at this position.
                const PropertySpec* named = cls->Find(name);
                // An empty handler, or a name that is not an event of this class, drops the pair.
                // If two pairs name the same event, Bind replaces the first handler with the
                // second.
                if (!value.empty() && named != nullptr && named->kind == PropertyKind::Event) {
                    w.Bind(name, value);
                }
                continue;
            }
            // Other properties are positional: a pair that names a different property than the one
            // at this position is dropped, even if the class has that property elsewhere.
            if (spec.kind == PropertyKind::Object || name != spec.name) {
                continue;
            }
            switch (spec.kind) {
                case PropertyKind::Integer: {
                    const auto v = ParseIntegerText(value);
                    if (!v) {
                        throw DetailedError<EConvertError>(
                            InvalidIntegerMessage(value),
                            "offset " + std::to_string(at) + ": property " + std::string(spec.name));
                    }
                    // Values too wide for the property are cut, not refused: 300 becomes 44 in
                    // UInt8 and 40000 becomes -25536 in Int16.
                    w.Set(PropertySetting::Integer(spec.name, NarrowToWidth(*v, spec.width)));
                    break;
                }
                case PropertyKind::Enumeration: {
                    const std::int32_t ordinal = EnumOrdinal(spec.enumType, value);
                    if (ordinal >= 0) {
                        w.Set(PropertySetting::Ordinal(spec.name, ordinal));
                    }
                    break;
                }
                case PropertyKind::Float:
                    if (const auto v = ParseFloatText(value)) {
                        w.Set(PropertySetting::Real(spec.name, *v));
                    }
                    break;
                case PropertyKind::Text:
                    if (spec.name == "Name") {
                        // Rename does not know the stream offset, so its exception is caught and
                        // thrown again with one. The scope is updated before Set, which keeps a
                        // refused name out of the widget.
                        try {
                            container.Rename(index, value);
                        } catch (const EComponentError& e) {
                            throw DetailedError<EComponentError>(
                                e.what(), "offset " + std::to_string(at) + ": property Name");
                        }
                    }
                    w.Set(PropertySetting::Text(spec.name, value));
                    break;
                case PropertyKind::Event:
                case PropertyKind::Object:
                    break;
            }
        }

        const std::int32_t children = Count("child count", kMinWidgetRecord);
        // Children get a scope of their own, so a child may share a name with its parent or with a
        // widget in another container.
        WidgetNameScope inner;
        for (std::int32_t i = 0; i < children; ++i) {
            w.children.push_back(Widget(inner, depth + 1));
        }
        return w;
    }

    // Turns the duplicate exception into false, so that Widget can raise an error with the
    // record's offset. The scope is unchanged on false, since WidgetNameScope::Insert checks
    // before it appends.
    static bool Insert(WidgetNameScope& container, std::string_view className) {
        try {
            container.Insert(className);
            return true;
        } catch (const EComponentError&) {
            return false;
        }
    }

    ByteReader& in_;
    std::string_view fileName_;
};

[[noreturn]] void refuse(const InterfaceWidget& w, const std::string& why) {
    throw std::invalid_argument(w.className + (w.Name().empty() ? "" : " \"" + w.Name() + "\"") + ": " + why);
}

// Checks one widget and then its children for what the reader would refuse or silently change.
// writeWidget repeats none of these tests, so a new rule of the format belongs here.
void checkWidget(const InterfaceWidget& w, WidgetNameScope& container, std::size_t depth) {
    if (depth > kMaxWidgetDepth) {
        refuse(w, "nested deeper than " + std::to_string(kMaxWidgetDepth));
    }
    const WidgetClassSpec* cls = FindWidgetClass(w.className);
    if (cls == nullptr) {
        refuse(w, "not a widget class of the interface stream");
    }
    std::size_t index = 0;
    // Runs the same Insert and Rename sequence as the reader, so a tree whose names would collide
    // on reading is refused here.
    try {
        index = container.Insert(w.className);
        if (const auto name = w.Text("Name")) {
            container.Rename(index, *name);
        }
    } catch (const EComponentError& e) {
        refuse(w, e.what());
    }
    for (std::size_t i = 0; i < w.properties.size(); ++i) {
        const PropertySetting& s = w.properties[i];
        const PropertySpec* spec = cls->Find(s.name);
        // Events belong in the events list, and an object's pair is ignored on reading, so neither
        // may appear as a setting.
        if (spec == nullptr || spec->kind == PropertyKind::Event || spec->kind == PropertyKind::Object) {
            refuse(w, "no settable property " + s.name);
        }
        if (spec->kind != s.kind) {
            refuse(w, "property " + s.name + " given a value of another kind");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (w.properties[j].name == s.name) {
                refuse(w, "property " + s.name + " set twice");
            }
        }
        // The reader would cut such a value, and the result would differ from this tree: 256 in
        // UInt8 would come back as 0.
        if (s.kind == PropertyKind::Integer && !FitsWidth(s.integer, spec->width)) {
            refuse(w, "value " + std::to_string(s.integer) + " does not fit property " + s.name);
        }
        if (s.kind == PropertyKind::Enumeration &&
            (s.integer < 0 || static_cast<std::size_t>(s.integer) >= EnumValueNames(spec->enumType).size())) {
            refuse(w, "ordinal " + std::to_string(s.integer) + " outside the values of " + s.name);
        }
        if (s.kind == PropertyKind::Float && !std::isfinite(s.real)) {
            refuse(w, "property " + s.name + " is not a finite number");
        }
    }
    for (std::size_t i = 0; i < w.events.size(); ++i) {
        const EventBinding& e = w.events[i];
        const PropertySpec* spec = cls->Find(e.event);
        if (spec == nullptr || spec->kind != PropertyKind::Event) {
            refuse(w, "no event " + e.event);
        }
        if (e.handler.empty()) {
            refuse(w, "event " + e.event + " bound to an empty handler name");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (w.events[j].event == e.event) {
                refuse(w, "event " + e.event + " bound twice");
            }
        }
    }
    WidgetNameScope inner;
    for (const InterfaceWidget& c : w.children) {
        checkWidget(c, inner, depth + 1);
    }
}

// Emits one record in the order in which StreamReader::Widget consumes it. The class is looked up
// without a null test, so checkWidget must have accepted the widget first.
void writeWidget(const InterfaceWidget& w, ByteWriter& out) {
    const WidgetClassSpec* cls = FindWidgetClass(w.className);
    out.String(w.unused1);
    out.String(w.unused2);
    out.String(w.className);
    for (const PropertySpec& spec : cls->properties) {
        std::string name;
        std::string value;
        if (spec.kind == PropertyKind::Event) {
            if (std::string handler = w.Handler(spec.name); !handler.empty()) {
                name = spec.name;
                value = std::move(handler);
            }
        } else if (const PropertySetting* s = w.Property(spec.name)) {
            name = spec.name;
            value = settingText(spec, *s);
        }
        // Unset entries still write two empty strings to hold their place in the record. On
        // reading, the empty name differs from the expected one and an empty handler binds
        // nothing.
        out.String(name);
        out.String(value);
    }
    out.I32(static_cast<std::int32_t>(w.children.size()));
    for (const InterfaceWidget& c : w.children) {
        writeWidget(c, out);
    }
}

void dumpWidget(const InterfaceWidget& w, std::size_t depth, std::string& text) {
    const std::string indent(2 * depth, ' ');
    text += indent + w.className;
    if (!w.Name().empty()) {
        text += " \"" + w.Name() + "\"";
    }
    text += "\n";
    const WidgetClassSpec* cls = FindWidgetClass(w.className);
    for (const PropertySetting& s : w.properties) {
        const PropertySpec* spec = cls != nullptr ? cls->Find(s.name) : nullptr;
        text += indent + "  " + s.name + " = " + (spec != nullptr ? settingText(*spec, s) : s.text) + "\n";
    }
    for (const EventBinding& e : w.events) {
        text += indent + "  " + e.event + " -> " + e.handler + "\n";
    }
    for (const InterfaceWidget& c : w.children) {
        dumpWidget(c, depth + 1, text);
    }
}

}  // namespace

// Compares exactly, unlike the lookups by widget name. The pointer refers into properties, so a
// Set that adds an item can invalidate it.
const PropertySetting* InterfaceWidget::Property(std::string_view n) const {
    for (const PropertySetting& s : properties) {
        if (s.name == n) {
            return &s;
        }
    }
    return nullptr;
}

std::optional<std::int32_t> InterfaceWidget::Integer(std::string_view n) const {
    const PropertySetting* s = Property(n);
    if (s == nullptr || (s->kind != PropertyKind::Integer && s->kind != PropertyKind::Enumeration)) {
        return std::nullopt;
    }
    return s->integer;
}

std::optional<std::string> InterfaceWidget::Text(std::string_view n) const {
    const PropertySetting* s = Property(n);
    if (s == nullptr || s->kind != PropertyKind::Text) {
        return std::nullopt;
    }
    return s->text;
}

std::optional<double> InterfaceWidget::Real(std::string_view n) const {
    const PropertySetting* s = Property(n);
    if (s == nullptr || s->kind != PropertyKind::Float) {
        return std::nullopt;
    }
    return s->real;
}

// Needs the class table, because the setting stores an ordinal but not which enumeration it
// belongs to. An ordinal outside the value names gives nullopt.
std::optional<std::string> InterfaceWidget::EnumName(std::string_view n) const {
    const PropertySetting* s = Property(n);
    const WidgetClassSpec* cls = FindWidgetClass(className);
    const PropertySpec* spec = cls != nullptr ? cls->Find(n) : nullptr;
    if (s == nullptr || spec == nullptr || s->kind != PropertyKind::Enumeration) {
        return std::nullopt;
    }
    const auto names = EnumValueNames(spec->enumType);
    if (s->integer < 0 || static_cast<std::size_t>(s->integer) >= names.size()) {
        return std::nullopt;
    }
    return std::string(names[static_cast<std::size_t>(s->integer)]);
}

std::string InterfaceWidget::Handler(std::string_view event) const {
    for (const EventBinding& e : events) {
        if (e.event == event) {
            return e.handler;
        }
    }
    return {};
}

// A label's default name lives in WidgetNameScope and not in the widget, so a label without a Name
// setting gives an empty string here and Child cannot find it.
std::string InterfaceWidget::Name() const {
    return Text("Name").value_or(std::string());
}

const InterfaceWidget* InterfaceWidget::Child(std::string_view n) const {
    // Without this test an empty search name would match the first unnamed child.
    if (n.empty()) {
        return nullptr;
    }
    for (const InterfaceWidget& c : children) {
        if (sameText(c.Name(), n)) {
            return &c;
        }
    }
    return nullptr;
}

// className has to be set first: the order comes from its table, and with an unknown class new
// settings go to the end. The value is stored unchecked; checkWidget tests it before writing.
InterfaceWidget& InterfaceWidget::Set(PropertySetting setting) {
    putInOrder(properties, std::move(setting), FindWidgetClass(className),
               [](const PropertySetting& s) -> const std::string& { return s.name; });
    return *this;
}

InterfaceWidget& InterfaceWidget::Bind(std::string_view event, std::string_view handlerName) {
    putInOrder(events, EventBinding{std::string(event), std::string(handlerName)}, FindWidgetClass(className),
               [](const EventBinding& e) -> const std::string& { return e.event; });
    return *this;
}

const InterfaceWidget* InterfaceStream::Widget(std::string_view n) const {
    if (n.empty()) {
        return nullptr;
    }
    for (const InterfaceWidget& w : widgets) {
        if (sameText(w.Name(), n)) {
            return &w;
        }
    }
    return nullptr;
}

// An empty name never counts as taken, so a container can hold many unnamed widgets. The except
// index leaves out the widget that is being renamed.
bool WidgetNameScope::Taken(std::string_view name, std::size_t except) const {
    if (name.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (i != except && sameText(names_[i], name)) {
            return true;
        }
    }
    return false;
}

std::size_t WidgetNameScope::Insert(std::string_view className) {
    // The default uses the count before insertion: a label added to a container of two widgets
    // starts as "TGPLabel2". Other classes start unnamed.
    std::string initial =
        className == "TGPLabel" ? std::string(className) + std::to_string(names_.size()) : "";
    if (Taken(initial, SIZE_MAX)) {
        throw EComponentError(DuplicateComponentMessage(initial));
    }
    names_.push_back(std::move(initial));
    return names_.size() - 1;
}

// Lets a widget change the letter case of its own name. An empty name is accepted and frees the
// previous one, such as a label's default, for others. An index that was not inserted makes at()
// throw std::out_of_range.
void WidgetNameScope::Rename(std::size_t index, std::string_view name) {
    std::string& current = names_.at(index);
    if (!sameText(current, name) && Taken(name, index)) {
        throw EComponentError(DuplicateComponentMessage(name));
    }
    current = std::string(name);
}

InterfaceStream ReadInterfaceStream(ByteReader& in, const TStreamHeader& expected,
                                    std::string_view fileName) {
    return StreamReader(in, fileName).Read(expected, {});
}

InterfaceStream ReadInterfaceStream(ByteReader& in, const TStreamHeader& expected, std::string_view fileName,
                                    const std::function<void(const InterfaceStream&)>& beforeWidgets) {
    return StreamReader(in, fileName).Read(expected, beforeWidgets);
}

InterfaceStream LoadInterfaceStreamFile(const std::string& fileName, std::uint16_t mode,
                                        const TStreamHeader& expected, const std::string& resourceDir) {
    TMissionStream file(fileName, mode);
    ByteReader in = file.Reader();
    return ReadInterfaceStream(in, expected, fileName, [&](const InterfaceStream& s) {
        const std::string picture = s.header.PictureName();
        if (picture.empty()) {
            return;
        }
        // The picture name comes from the file, so it has to pass SafeRelativeName before it is
        // joined to resourceDir. A refusal raises the same error type as a file that cannot be
        // opened.
        const auto safe = platform::SafeRelativeName(picture);
        if (!safe) {
            throw EFOpenError("Cannot open file \"" + picture + "\". Not a name inside the resource folder");
        }
        LoadPixSetGP(platform::PathJoin(resourceDir, *safe), kPixSetMaskContent, nullptr);
    });
}

InterfaceStream ReadInterfaceStream(std::span<const std::uint8_t> data, std::string_view fileName) {
    ByteReader in(data);
    return ReadInterfaceStream(in, TStreamHeader::Make(kInterfaceStreamVersion), fileName);
}

std::optional<InterfaceStream> LoadInterfaceStream(TGPResource& archive, const TStreamHeader& expected) {
    auto in = archive.ItemReader("Forms", "GPInterface");
    if (!in) {
        return std::nullopt;
    }
    InterfaceStream stream = ReadInterfaceStream(*in, expected);
    // Reached after a complete read; if reading throws, SeekAfter is not called.
    archive.SeekAfter(*in);
    return stream;
}

std::vector<std::uint8_t> WriteInterfaceStream(const InterfaceStream& stream) {
    // No expected header is passed in, so the signature is compared with that of a freshly made
    // header.
    if (!stream.header.SignatureMatches(TStreamHeader::Make(kInterfaceStreamVersion)) ||
        stream.header.Version() != kInterfaceStreamVersion) {
        throw std::invalid_argument("interface stream header without the signature or version 1");
    }
    // The whole tree is checked before the first byte is written, so a refused tree produces no
    // partial output. The scope here covers the top-level widgets, which count as depth 1 as they
    // do on reading.
    WidgetNameScope kernel;
    for (const InterfaceWidget& w : stream.widgets) {
        checkWidget(w, kernel, 1);
    }
    ByteWriter out;
    stream.header.WriteTo(out);
    out.I32(static_cast<std::int32_t>(stream.names.size()));
    for (const std::string& n : stream.names) {
        out.String(n);
    }
    out.I32(static_cast<std::int32_t>(stream.widgets.size()));
    for (const InterfaceWidget& w : stream.widgets) {
        writeWidget(w, out);
    }
    return out.Take();
}

std::string DumpInterfaceStream(const InterfaceStream& stream) {
    std::string text;
    for (const std::string& n : stream.names) {
        text += "name " + n + "\n";
    }
    for (const InterfaceWidget& w : stream.widgets) {
        dumpWidget(w, 0, text);
    }
    return text;
}

}  // namespace zorbrix
