// Reads any bytes as a record stream: the stream header, then records until the first failure.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/stream/data_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorbrix::TMissionStream stream("fuzz.dat", std::vector<std::uint8_t>(data, data + size));
    zorbrix::TDataStream records("", zorbrix::FileMode::fmOpenRead, zorbrix::TDataStreamHeader{}, &stream);
    std::vector<std::uint8_t> buffer(456);
    zorbrix::TDataRecordHeader header;
    while (records.ReadRecordHeader(header) >= 0) {
        if (records.ReadRecordData(buffer) < 0) {
            break;
        }
    }
    return 0;
}
