#include "platform/PngReader.h"

std::optional<TBitmap> ReadPngReduced(const std::vector<std::uint8_t>&, std::int32_t) { return std::nullopt; }
