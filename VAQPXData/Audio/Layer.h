// TLayer: one layer of a physical fader: the fader channel it carries, its insert source and its plug-in ids.
#pragma once

#include "VAQDSPData/DSPPluginIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/AudioIntf.h"

namespace Pxd_ns {

// The layer with ID n is the fader's layer n (shown as the letter 'A' + n). "FaderChID" is the item
// id of a fader channel of the fader's mixer ("PX5_FADERCHS_VM"), "InsertSource" an audio id
// ("PX5_AUDIOID"); the plug-in types the layer controls are the list "DSPFct" (child id 2). A type
// whose data type the class broker does not know is left out, and that is logged.
class TLayer : public TPXObject, public ILayer {
public:
    static constexpr const char* ClassName = "Pxd_ns::TLayer";
    static constexpr uint32_t DSPFctChildID = 2;

    explicit TLayer(Bo_ns::IBlockObject* Parent);
    ~TLayer() override;
    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // "Values" with "FaderChID" and "InsertSource", then, unless the filter streams values only, the
    // plug-in ids as "DSPFcts".
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    UnicodeString GetTypeTag() override { return u"Layer"; }

    IPXObject* AsPXObject() override { return this; }
    Vaqdspinfo_ns::TDSPPluginIDs* GetDSPPluginIDs() override { return FDSPFcts; }

private:
    Vaqdspinfo_ns::TDSPPluginIDs* FDSPFcts; // owned child
};

// The class id of the layers.
const Bo_ns::TVAQClassID& LayerClassID() noexcept;

// Streams the named property of the object's manager through the filter's property path, when the
// object has it; the filter's result.
int16_t StreamOneProperty(Bo_ns::TBlockFilter* Filter, Bo_ns::IVAQPropertyManager& Properties,
                          std::u16string_view Name);
// A property declaration of the named data type, held by the property; false (and logged) when the
// class broker does not know the type.
bool DeclareHeldOfType(TPXObject& Owner, const char16_t* Name, const char16_t* TypeName);

} // namespace Pxd_ns
