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

namespace {

size_t RegisterLinkEditor(const Bo_ns::TVAQClassID& ID, const char16_t* Alias, const char16_t* KindName,
                          TEditorCreateFunc Create, const TVAQClassDocInfo* (*Doc)()) {
    TFactoryInfo info;
    info.Create = std::move(Create);
    info.Doc = Doc;
    info.KindName = KindName;
    if (!RegisterEditor(ID, std::move(info)))
        return 0;
    RegisterEditorAlias(Alias, ID);
    return 1;
}

} // namespace

size_t RegisterProductEditors() {
    size_t registered = 0;
    TFactoryInfo logic;
    logic.Create = &CreateEditLogicLink;
    logic.Doc = &EditLogicLinkDocInfo;
    logic.KindName = u"ED_LogicLink";
    if (RegisterEditor(ClassID_LogicLink, std::move(logic))) {
        RegisterEditorAlias(u"LogicLink", ClassID_LogicLink);
        ++registered;
    }
    TFactoryInfo audio;
    audio.Create = &CreateEditAudioLink;
    audio.Doc = &EditAudioLinkDocInfo;
    audio.KindName = u"ED_AudioLink";
    if (RegisterEditor(ClassID_AudioLink, std::move(audio))) {
        RegisterEditorAlias(u"AudioLink", ClassID_AudioLink);
        ++registered;
    }
    registered += RegisterLinkEditor(ClassID_AudioLinkMulti, u"AudioLinkMulti", u"ED_AudioLinkMulti",
                                     &CreateEditAudioLinkMulti, &EditAudioLinkMultiDocInfo);
    registered += RegisterLinkEditor(ClassID_LogicLinkMulti, u"LogicLinkMulti", u"ED_LogicLinkMulti",
                                     &CreateEditLogicLinkMulti, &EditLogicLinkMultiDocInfo);
    registered +=
        RegisterLinkEditor(ClassID_PotLink, u"PotLink", u"ED_PotLink", &CreateEditPotLink, &EditPotLinkDocInfo);
    // Group editors are made by their GUI frame, never through the factory: the entry carries the kind name only.
    TFactoryInfo group;
    group.KindName = u"ED_Group";
    if (RegisterEditor(ClassID_EDGroup, std::move(group))) {
        RegisterEditorAlias(u"EDGroup", ClassID_EDGroup);
        ++registered;
    }
    TFactoryInfo colors;
    colors.Create = &CreateEditColors;
    colors.Doc = &EditColorsDocInfo;
    colors.KindName = u"ED_ColorList";
    if (RegisterEditor(ClassID_ColorList, std::move(colors))) {
        RegisterEditorAlias(u"ColorList", ClassID_ColorList);
        ++registered;
    }
    TFactoryInfo keyColors;
    keyColors.Create = &CreateEditKeyColors;
    keyColors.Doc = &EditKeyColorsDocInfo;
    keyColors.KindName = u"ED_KeyColors";
    if (RegisterEditor(ClassID_KeyColorList, std::move(keyColors))) {
        RegisterEditorAlias(u"KeyColorList", ClassID_KeyColorList);
        ++registered;
    }
    TFactoryInfo keyLabels;
    keyLabels.Create = &CreateEditKeyLabels;
    keyLabels.Doc = &EditKeyLabelsDocInfo;
    keyLabels.KindName = u"ED_KeyLabels";
    if (RegisterEditor(ClassID_KeyLabelList, std::move(keyLabels))) {
        RegisterEditorAlias(u"ConditionalLabelList", ClassID_KeyLabelList);
        ++registered;
    }
    // The nested and preview editors.
    const struct {
        const Bo_ns::TVAQClassID* ClassID;
        TEditorCreateFunc Create;
        TEditorDocFunc Doc;
        const char16_t* KindName;
        const char16_t* Alias;
    } nestedKinds[] = {
        {&ClassID_Keys, &CreateEditKeys, &EditKeysDocInfo, u"ED_Keys", u"KeyEdit"},
        {&ClassID_EncoderFunctions, &CreateEditEncoderFunctions, &EditEncoderFunctionsDocInfo, u"ED_EncoderFunctions",
         u"EncoderFctnSet"},
        {&ClassID_KeyPreview, &CreateEditKeyPreview, &EditKeyPreviewDocInfo, u"ED_KeyPreview", u"KeyPreview"},
        {&ClassID_TFTPreview, &CreateEditTFTPreview, &EditTFTPreviewDocInfo, u"ED_TFTPreview", u"TFTPreview"},
        {&ClassID_GenericXMLObject, &CreateEditGenericXMLObject, &EditGenericXMLObjectDocInfo, u"ED_GenericXMLObject",
         u"XMLEdit"},
    };
    for (const auto& kind : nestedKinds) {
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
