// TVAQEdit_GenericXMLObject ("XMLEdit"): the editors of an object held in a property of the edited object, nested in
// the page: an editor container fed by a property-manager controller of its own whose context is the held object.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

#include <memory>

namespace Vaqobjecteditor_ns {

class TVAQEditorContainer;
class TXMLObjectUID;

// The option naming the nested container's GUI frame.
inline constexpr char16_t XMLEditFrameNameOption[] = u"FrameName";

class TVAQEdit_GenericXMLObject : public TVAQEditorBase {
public:
    TVAQEdit_GenericXMLObject(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                              EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property);
    ~TVAQEdit_GenericXMLObject() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void Activate() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void CalcSize() override;

    EC_ns::TVAQEditControllerBase* GetPropController() const { return FPropController; }
    TVAQEditorContainer* GetNestedContainer() const { return FNested.get(); }
    // The held object as the editor still finds it; null once it went.
    Bo_ns::IBlockObject* GetHeldObject() const;

private:
    void ReleaseController();
    // The held object went: the nested editors show nothing.
    void HeldObjectLost();
    void NestedUpdated();

    // The held object by its id path, so that its deletion (an undo, another editor) empties the nested editors
    // instead of leaving them on a freed object.
    std::unique_ptr<TXMLObjectUID> FObjectUID;
    EC_ns::TVAQEditControllerBase* FPropController = nullptr;
    std::unique_ptr<TVAQEditorContainer> FNested;
};

TVAQEditorBase* CreateEditGenericXMLObject(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                           EC_ns::TVAQEditControllerBase* DataSource,
                                           const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditGenericXMLObjectDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_GenericXMLObject{
    0x16E7EB5C, 0x4EDC, 0x4AB8, {0x98, 0x15, 0x45, 0xD1, 0x4D, 0xD9, 0xD2, 0x66}};

} // namespace Vaqobjecteditor_ns
