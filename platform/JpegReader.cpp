#include "platform/JpegReader.h"

std::optional<TBitmap> ReadJpegReduced(const std::vector<std::uint8_t>&, std::int32_t) { return std::nullopt; }
