#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQProductEditors.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/EncoderFunctionsEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPropsEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/TFTPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditAudioLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditColors.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditKeyColors.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLinkMulti.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLogicLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditPotLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/XMLObjectEditor.h"

namespace Vaqobjecteditor_ns {

size_t RegisterProductEditors() {
    // Each kind with its creator, documentation record, kind name and alias, in the order they are registered.
    const struct {
        const Bo_ns::TVAQClassID* ClassID;
        TEditorCreateFunc Create;
        TEditorDocFunc Doc;
        const char16_t* KindName;
        const char16_t* Alias;
    } kinds[] = {
        {&ClassID_LogicLink, &CreateEditLogicLink, &EditLogicLinkDocInfo, u"ED_LogicLink", u"LogicLink"},
        {&ClassID_AudioLink, &CreateEditAudioLink, &EditAudioLinkDocInfo, u"ED_AudioLink", u"AudioLink"},
        {&ClassID_AudioLinkMulti, &CreateEditAudioLinkMulti, &EditAudioLinkMultiDocInfo, u"ED_AudioLinkMulti",
         u"AudioLinkMulti"},
        {&ClassID_LogicLinkMulti, &CreateEditLogicLinkMulti, &EditLogicLinkMultiDocInfo, u"ED_LogicLinkMulti",
         u"LogicLinkMulti"},
        {&ClassID_PotLink, &CreateEditPotLink, &EditPotLinkDocInfo, u"ED_PotLink", u"PotLink"},
        // Group editors are made by their GUI frame, never through the factory: the entry carries the kind name only.
        {&ClassID_EDGroup, nullptr, nullptr, u"ED_Group", u"EDGroup"},
        {&ClassID_ColorList, &CreateEditColors, &EditColorsDocInfo, u"ED_ColorList", u"ColorList"},
        {&ClassID_KeyColorList, &CreateEditKeyColors, &EditKeyColorsDocInfo, u"ED_KeyColors", u"KeyColorList"},
        {&ClassID_KeyLabelList, &CreateEditKeyLabels, &EditKeyLabelsDocInfo, u"ED_KeyLabels", u"ConditionalLabelList"},
        // The nested and preview editors.
        {&ClassID_Keys, &CreateEditKeys, &EditKeysDocInfo, u"ED_Keys", u"KeyEdit"},
        {&ClassID_EncoderFunctions, &CreateEditEncoderFunctions, &EditEncoderFunctionsDocInfo, u"ED_EncoderFunctions",
         u"EncoderFctnSet"},
        {&ClassID_KeyPreview, &CreateEditKeyPreview, &EditKeyPreviewDocInfo, u"ED_KeyPreview", u"KeyPreview"},
        {&ClassID_TFTPreview, &CreateEditTFTPreview, &EditTFTPreviewDocInfo, u"ED_TFTPreview", u"TFTPreview"},
        {&ClassID_GenericXMLObject, &CreateEditGenericXMLObject, &EditGenericXMLObjectDocInfo, u"ED_GenericXMLObject",
         u"XMLEdit"},
    };
    size_t registered = 0;
    for (const auto& kind : kinds) {
        TFactoryInfo info;
        info.Create = kind.Create;
        info.Doc = kind.Doc;
        info.KindName = kind.KindName;
        if (RegisterEditor(*kind.ClassID, std::move(info))) {
            RegisterEditorAlias(kind.Alias, *kind.ClassID);
            ++registered;
        }
    }
    return registered;
}

} // namespace Vaqobjecteditor_ns
