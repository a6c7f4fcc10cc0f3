// Feeds arbitrary bytes to the component stream reader and to every definition record reader.
// Whatever reads must write back and read again to the same thing; everything else must end in
// the reading machinery's error, never a crash, a hang or a huge allocation.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/gp_weapon_structure.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_interface.h"
#include "engine/sprite/one_slide.h"
#include "engine/sprite/property_stream.h"

namespace {

using namespace zorbrix;

template <class R>
void TryRecord(std::span<const std::uint8_t> data) {
    ByteReader reader(data);
    R record;
    try {
        ReadRecord(reader, record);
    } catch (const EReadError&) {
        return;
    }
    ByteWriter writer;
    WriteRecord(writer, record);
    ByteReader again(writer.data());
    R back;
    ReadRecord(again, back);
    if (!(back == record) || again.Remaining() != 0) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    {
        ByteReader reader(bytes);
        try {
            PropertyComponent c = ReadComponent(reader);
            ByteWriter writer;
            WriteComponent(writer, c);
            ByteReader again(writer.data());
            if (!(ReadComponent(again) == c) || again.Remaining() != 0) {
                std::abort();
            }
        } catch (const EReadError&) {
        }
    }
    {
        ByteReader reader(bytes);
        try {
            ReadUnitSlides(reader);
        } catch (const EReadError&) {
        }
    }
    TryRecord<TOneSlide>(bytes);
    TryRecord<TOneCursor>(bytes);
    TryRecord<TOneEffects>(bytes);
    TryRecord<TLineFont>(bytes);
    TryRecord<TOneInterface>(bytes);
    TryRecord<TGPWeaponStructure>(bytes);
    TryRecord<TGPGeneralObject>(bytes);
    {
        ByteReader reader(bytes);
        TGPGeneralObject definition(1);
        try {
            ReadRecord(reader, definition);
            ParseWeaponList(definition);
            if (definition.SizeWeapon < 0 || definition.SizeWeapon > 256) {
                std::abort();
            }
        } catch (const EReadError&) {
        } catch (const EConvertError&) {
        }
    }
    return 0;
}
