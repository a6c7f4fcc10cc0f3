/*
 * Reads and writes the slides of a unit class as consecutive records. No count is stored here, so
 * both directions rely on kUnitStateCount.
 */
#include "engine/sprite/one_slide.h"

#include <stdexcept>

namespace zorbrix {

std::vector<std::unique_ptr<TOneSlide>> ReadUnitSlides(ByteReader& reader) {
    std::vector<std::unique_ptr<TOneSlide>> slides;
    for (int i = 0; i < kUnitStateCount; ++i) {
        auto slide = std::make_unique<TOneSlide>();
        ReadRecord(reader, *slide);
        slides.push_back(std::move(slide));
    }
    return slides;
}

void WriteUnitSlides(ByteWriter& writer, std::span<const TOneSlide> slides) {
    // Checked before the first record goes out, so a wrong count throws without leaving part of an
    // entry in the writer.
    if (slides.size() != static_cast<std::size_t>(kUnitStateCount)) {
        throw std::invalid_argument("a unit class has " + std::to_string(kUnitStateCount) + " slides, not " +
                                    std::to_string(slides.size()));
    }
    for (const TOneSlide& slide : slides) {
        WriteRecord(writer, slide);
    }
}

}  // namespace zorbrix
