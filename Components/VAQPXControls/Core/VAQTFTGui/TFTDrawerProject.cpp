// What the TFT drawers read of a project: the colour codes of a colour palette and the stored TFT font file.
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTDrawerProject.h"

#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Intf/GlobalIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"

namespace Vaqpxgl {

using namespace Pxd_ns;

namespace {

IPXProject* ProjectOf(IPXObject* object) {
    if (object == nullptr)
        return nullptr;
    if (auto* project = dynamic_cast<IPXProject*>(object))
        return project;
    return object->GetProject();
}

// The list of colour palettes in the project's global data.
Bo_ns::IBOBaseVector* PalettesOf(IPXProject* project) {
    if (project == nullptr)
        return nullptr;
    IPXObject* global = project->GetGlobalData();
    auto* data = global != nullptr ? dynamic_cast<IGlobalData*>(global) : nullptr;
    IColorPalettes* palettes = data != nullptr ? data->GetColorPalettes() : nullptr;
    if (palettes != nullptr)
        return dynamic_cast<Bo_ns::IBOBaseVector*>(palettes);
    Bo_ns::IBlockObject* list = project->GetColorPalettes();
    return list != nullptr ? dynamic_cast<Bo_ns::IBOBaseVector*>(list) : nullptr;
}

} // namespace

std::vector<TTFTPaletteCode> ReadPaletteCodes(IPXObject* palette) {
    std::vector<TTFTPaletteCode> codes;
    auto* object = palette != nullptr ? dynamic_cast<TColorPalette*>(palette) : nullptr;
    Bo_ns::IBOBaseVector* colors = object != nullptr ? object->GetColors() : nullptr;
    if (colors == nullptr)
        return codes;
    const uint32_t count = colors->Size();
    codes.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        Bo_ns::IBlockObject* element = colors->GetByIndex(index);
        auto* code = element != nullptr ? dynamic_cast<IColorCode*>(element) : nullptr;
        IPXObject* codeObject = code != nullptr ? code->AsPXObject() : nullptr;
        Bo_ns::IVAQPropertyManager* props = codeObject != nullptr ? codeObject->AsPropertyManager() : nullptr;
        if (props == nullptr)
            continue;
        codes.push_back({element->GetID(), props->GetPropValue<uint32_t>(u"RGBValue")});
    }
    return codes;
}

std::optional<std::vector<TTFTPaletteCode>> ReadProjectPalette(IPXObject* project, int32_t index) {
    Bo_ns::IBOBaseVector* palettes = PalettesOf(ProjectOf(project));
    if (palettes == nullptr || index < 0 || static_cast<uint32_t>(index) >= palettes->Size())
        return std::nullopt;
    Bo_ns::IBlockObject* element = palettes->GetByIndex(static_cast<uint32_t>(index));
    auto* palette = element != nullptr ? dynamic_cast<IPXObject*>(element) : nullptr;
    if (palette == nullptr || dynamic_cast<TColorPalette*>(palette) == nullptr)
        return std::nullopt;
    return ReadPaletteCodes(palette);
}

std::optional<TTFTFontFile> ReadProjectStoredFile(IPXObject* project, uint32_t id) {
    IPXProject* owner = ProjectOf(project);
    IExtraData* extra = owner != nullptr ? owner->GetProjectExtraData() : nullptr;
    IPXFileManager* store = extra != nullptr ? extra->GetResourceFileStore() : nullptr;
    IPXFileSet* set = store != nullptr ? store->GetFileSet(0) : nullptr;
    auto* files = set != nullptr ? dynamic_cast<TPXFileSet*>(set) : nullptr;
    TPXFileRessourceStream* content = files != nullptr ? files->FindContent(id) : nullptr;
    if (content == nullptr)
        return std::nullopt;
    TTFTFontFile file;
    Bo_ns::TBlockStream* block = content->GetBlockStream();
    Bo_ns::TVAQMemoryStream* stream = block != nullptr ? block->GetStream() : nullptr;
    if (stream != nullptr && stream->Size() > 0) {
        file.Data = static_cast<const uint8_t*>(stream->Memory());
        file.Size = static_cast<size_t>(stream->Size());
        file.CRC = content->GetContentCRC();
    }
    return file;
}

} // namespace Vaqpxgl
