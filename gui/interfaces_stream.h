#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "engine/stream/stream_header.h"

namespace zorbrix {

class ByteWriter;
class IEventTarget;
class TGPInterface;
class TGPKernel;
class TGPStructure;
class TMissionStream;

// Widgets nested deeper than this are a damaged stream (the forms are three levels deep).
inline constexpr std::size_t kMaxLiveWidgetDepth = 32;

// The interface reader: builds the live menus from the interface stream ("Forms"/"GPInterface").
// Every widget is created by its class name in its container (the kernel for top-level records,
// the parent widget otherwise), its published properties are set from the (name, value) pairs in
// the order of its class's property list, and its events are bound to the event target's
// handlers by name. The widgets stay with their containers when the reader goes.
//
// Errors stop the load and leave the widgets created so far in place:
//   EFLInterfacesCreat "Ошибка создания Interfaces %S" without a kernel;
//   EFLReadHeder "Ошибка заголовка файла %s." for a header of another signature or version, and
//     for what no reader can step over (a class name outside the eleven, a negative count,
//     nesting beyond kMaxLiveWidgetDepth);
//   EReadError "Stream read error" for data that ends early or a count that cannot fit;
//   EConvertError "'%s' is not a valid integer value" for an integer pair that is not a number;
//   EComponentError for a name already used in the container, ERangeError for TicksShow.
// Each is raised as a DetailedError whose detail names the widget path, the pair and the offset.
// A float that is not a number, an enumeration value that is not one of its names, a pair whose
// name is not the property's, an unknown handler and an event the widget lacks change nothing.
class TBaseInterfacesStream {
public:
    // With Archive (the content archive, or any stream in memory), reads from its current
    // position (the caller seeks "Forms"/"GPInterface") and FileName only goes into messages;
    // without it, opens FileName with Mode and loads the picture-name tables its header names.
    // Header: the expected header in, the header read out.
    TBaseInterfacesStream(std::string fileName, std::uint16_t mode, TStreamHeader& header, TGPKernel* kernel,
                          IEventTarget* eventTarget, TMissionStream* archive);
    ~TBaseInterfacesStream();
    TBaseInterfacesStream(const TBaseInterfacesStream&) = delete;
    TBaseInterfacesStream& operator=(const TBaseInterfacesStream&) = delete;

    // Reads one widget record into Owner; throws as above.
    TGPInterface* ReadWidget(TGPStructure& owner);

    // The stream written back from the live widgets through their classes' property lists: the
    // header and name list read, then each widget with the pairs its record set, valued as the
    // widget holds them now, and the handlers its events are bound to.
    std::vector<std::uint8_t> WriteBack() const;

    TMissionStream* Stream = nullptr;
    std::string FileName;
    std::int32_t Version = 0;
    TStreamHeader Header;
    TGPKernel* Kernel = nullptr;
    IEventTarget* EventTarget = nullptr;
    std::vector<std::string> NameList;
    // Top-level widgets in read order; not owned.
    std::vector<TGPInterface*> RootWidgets;

private:
    struct Record {
        std::string unused1;
        std::string unused2;
        // Per property of the class's list: its pair named it and set it.
        std::vector<bool> stored;
    };

    TGPInterface* ReadWidget(TGPStructure& owner, const std::string& path, std::size_t depth);
    void WriteWidget(const TGPInterface& widget, ByteWriter& out) const;
    std::string LongString(std::string_view field, const std::string& where);
    // EReadError for the read that failed at offset At, with the place Where names.
    [[noreturn]] void RaiseReadError(const std::string& where, std::size_t at) const;
    std::int32_t Count(std::string_view field, std::size_t minBytesEach, const std::string& where);

    std::unique_ptr<TMissionStream> ownStream_;
    ByteReader in_;
    std::unordered_map<const TGPInterface*, Record> records_;
};

// Where an error of the reader happened (the detail of its DetailedError), or empty.
std::string InterfaceErrorDetail(const std::exception& error);

// Creates the widget of a class the interface stream knows ("TGPForm" ... "TGPLogo", exact
// letter case) with IDClass 200 in Owner; nullptr for any other name.
TGPInterface* CreateWidgetByClassName(std::string_view className, TGPStructure& owner);

}  // namespace zorbrix
