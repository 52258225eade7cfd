#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQProductEditors.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/EncoderFunctionsEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/KeyPropsEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/TFTPreviewEditor.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditAudioLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditLogicLink.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/XMLObjectEditor.h"

namespace Vaqobjecteditor_ns {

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
    audio.KindName = u"ED_AudioLink";
    if (RegisterEditor(ClassID_AudioLink, std::move(audio))) {
        RegisterEditorAlias(u"AudioLink", ClassID_AudioLink);
        ++registered;
    }
    // Group editors are made by their GUI frame, never through the factory: the entry carries the kind name only.
    TFactoryInfo group;
    group.KindName = u"ED_Group";
    if (RegisterEditor(ClassID_EDGroup, std::move(group))) {
        RegisterEditorAlias(u"EDGroup", ClassID_EDGroup);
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
