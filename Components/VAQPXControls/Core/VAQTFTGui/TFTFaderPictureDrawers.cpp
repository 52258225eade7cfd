// The drawers of a fader (type 25), a slider named by its pot (26) and a picture from the project's stored files (27).
#include "Components/VAQPXControls/Core/VAQTFTGui/GLElemManager.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTGLIntf.h"
#include "Components/VAQPXControls/Core/VAQTFTGui/TFTListFaderDrawers.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

#include <memory>
#include <vector>

namespace Vaqpxgl {

using Pxd_ns::ITFTControl;

namespace faderpicture_detail {

// A boolean property; false when the control lacks it.
bool Flag(Bo_ns::IVAQPropertyManager* props, std::u16string_view name) {
    return ControlHasProp(props, name) && props->GetPropValue<bool>(name);
}

float Width(const Platform::TRect& rect) {
    return static_cast<float>(static_cast<int64_t>(rect.right) - rect.left);
}

float Height(const Platform::TRect& rect) {
    return static_cast<float>(static_cast<int64_t>(rect.bottom) - rect.top);
}

// The label of the pot that the control's pot id names; "(none)" without a pot id or a pot.
UnicodeString SliderLabel(Bo_ns::IVAQPropertyManager* props) {
    if (!ControlHasProp(props, u"POTID"))
        return u"(none)";
    Pxd_ns::IPotID* pot = GetPropPotID(props, u"PotID");
    Pxd_ns::IEncoder* encoder = pot != nullptr ? pot->GetEncoder() : nullptr;
    Pxd_ns::IPXObject* object = encoder != nullptr ? encoder->GetEncoderObject() : nullptr;
    return object != nullptr ? object->GetLabelText() : UnicodeString(u"(none)");
}

} // namespace faderpicture_detail

TGLElemInfo* DrawCtrlFader(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                           uint32_t& aMode) {
    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemFader);
    if (common.Elem == nullptr)
        return common.Info;
    // A fader shows no text, whatever its label.
    if (IGLColors* colors = common.Elem->Colors())
        colors->Set(GetNamedColor(drawer, Ctrl, u"__color", 6, common), kGLColorMain);
    return common.Info;
}

TGLElemInfo* DrawCtrlSlider(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                            uint32_t& aMode) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const bool hideLabel = faderpicture_detail::Flag(props, u"hidelabel");
    const bool hideValue = faderpicture_detail::Flag(props, u"hidevalue");
    const bool oldStyle = ControlHasProp(props, u"newstyle") && props->GetPropValue<int32_t>(u"newstyle") == 0;
    const std::string label =
        drawer.ToUtf8(Ctrl != nullptr ? faderpicture_detail::SliderLabel(props) : UnicodeString(u"(none)"));

    const TTFTCommonDraw common =
        drawer.BeginControl(Ctrl, aRect, aMode, oldStyle ? kGLElemAuxOldStyle : kGLElemAuxNewStyle);
    if (common.Elem == nullptr)
        return common.Info;
    IGLElem* elem = common.Elem;
    if (IGLText* text = elem->Text())
        text->SetText(label);
    if (IGLColors* colors = elem->Colors())
        colors->Set(GetNamedColor(drawer, Ctrl, u"__color", 28, common), kGLColorMain);
    if (IGLEncoder* encoder = elem->Encoder()) {
        if (IGLText* line = encoder->FunctionLine())
            line->SetText(hideLabel ? std::string() : label);
        if (IGLText* line = encoder->ValueLine())
            line->SetText(hideValue ? "" : "5");
        if (IGLText* line = encoder->UnitLine())
            line->SetText(hideValue ? "" : "dB");
        encoder->SetValuePosition(0.7f, 0.5f, 0);
    }
    return common.Info;
}

TGLElemInfo* DrawCtrlPicture(TTFTControlGLDrawer& drawer, ITFTControl* Ctrl, const Platform::TRect& aRect,
                             uint32_t& aMode) {
    Bo_ns::IVAQPropertyManager* props = GetControlProps(Ctrl);
    const std::string placeholder = "(No image selected)";
    const uint16_t position = ControlHasProp(props, u"position") ? props->GetPropValue<uint16_t>(u"position") : 0;

    const TTFTCommonDraw common = drawer.BeginControl(Ctrl, aRect, aMode, kGLElemPicture);
    if (common.Elem == nullptr)
        return common.Info;
    IGLElem* elem = common.Elem;
    IGLPicture* picture = elem->Picture();
    if (picture == nullptr)
        return common.Info;
    picture->SetImagePosition(position);

    Pxd_ns::IPXObject* object = Ctrl != nullptr ? Ctrl->AsPXObject() : nullptr;
    Pxd_ns::IPXObject* image = object != nullptr ? object->GetReferencedObject(u"Image") : nullptr;
    auto* file = image != nullptr ? dynamic_cast<Pxd_ns::IPXFileRessourceInfo*>(image) : nullptr;
    if (file != nullptr) {
        Bo_ns::TBlockStream* content = file->GetContentStream();
        Bo_ns::TVAQMemoryStream* stream = content != nullptr ? content->GetStream() : nullptr;
        // A stored file that offers no content leaves the picture as it is.
        if (stream == nullptr)
            return common.Info;
        // The element keeps its own copy of the bytes: the stored file's may change or go while it is shown.
        TGLImageData bytes;
        if (stream->Size() > 0) {
            const auto* data = static_cast<const uint8_t*>(stream->Memory());
            bytes = std::make_shared<const std::vector<uint8_t>>(data, data + stream->Size());
        }
        picture->SetImage(std::move(bytes));
        // The placeholder goes only when the bytes gave a picture.
        if (picture->HasPicture()) {
            if (TVAQPXGLElemManager* manager = drawer.GetElemManager()) {
                const TTFTSubViewContext& context = drawer.GetSubViewContext();
                const uint32_t subView = context.IsSet() ? context.SubView : 0;
                manager->DeleteElem(TFTElemID(common.BaseID, subView, kTFTSubPicturePlaceholder));
            }
            return common.Info;
        }
    } else {
        picture->SetImage(nullptr);
    }

    TGLElemInfo* text = drawer.GetControlElem(common.BaseID, kTFTSubPicturePlaceholder, elem, kGLElemLabel, 0);
    if (text == nullptr)
        return common.Info;
    IGLElem* label = text->GetElem();
    label->SetPosition(1, 1);
    label->SetSize(faderpicture_detail::Width(aRect) - 2, faderpicture_detail::Height(aRect) - 2);
    if (IGLText* part = label->Text())
        part->SetText(placeholder);
    if (IGLColors* colors = label->Colors()) {
        colors->Set(drawer.PassColor(0xFFFFFFFF, aMode), kGLColorMain);
        colors->Set(drawer.PassColor(0xFF000000, aMode), kGLColorSecond);
    }
    return common.Info;
}

} // namespace Vaqpxgl
