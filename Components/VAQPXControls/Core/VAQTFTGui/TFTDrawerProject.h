// What the TFT drawers read of a project: the colour codes of a colour palette and the stored TFT font file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Pxd_ns {
class IPXObject;
}

namespace Vaqpxgl {

// One colour code of a colour palette: its number (the code's block id) and its "RGBValue" (0xAARRGGBB).
struct TTFTPaletteCode {
    uint32_t Number = 0;
    uint32_t RGB = 0;
};

// The stored TFT font file of a project: its bytes (valid while the file is unchanged) and content checksum.
struct TTFTFontFile {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
    uint32_t CRC = 0;
};

// The codes of a colour palette object in list order; none for a null object or one that is no palette.
std::vector<TTFTPaletteCode> ReadPaletteCodes(Pxd_ns::IPXObject* palette);
// The codes of the project's colour palette at the index; none when the project has no palette there.
std::optional<std::vector<TTFTPaletteCode>> ReadProjectPalette(Pxd_ns::IPXObject* project, int32_t index);
// The project's stored file of the id; none when the project has no such file.
std::optional<TTFTFontFile> ReadProjectStoredFile(Pxd_ns::IPXObject* project, uint32_t id);

} // namespace Vaqpxgl
