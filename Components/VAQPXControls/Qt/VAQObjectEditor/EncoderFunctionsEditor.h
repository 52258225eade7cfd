// TVAQEdit_EncoderFunctions ("EncoderFctnSet"): the function set of an encoder: a list of the function-set
// controller's rows on top, and below it a nested editor container with the editors of the function selected there.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

#include <memory>

namespace Vaqtree_ns {
class TVAQTreeViewControl;
class TVTFilterableStringTree;
} // namespace Vaqtree_ns

namespace Vaqobjecteditor_ns {

class TVAQEditorContainer;

class TVAQEdit_EncoderFunctions : public TVAQEditorBase {
public:
    TVAQEdit_EncoderFunctions(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                              EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property);
    ~TVAQEdit_EncoderFunctions() override;

    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    void DoBeginUpdate() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;
    void OnVisibilityChanged() override;
    void Activate() override;

    // The list, made once; the host panel of the nested container's frames below it.
    void CreateControls();
    // The nested container and the function-set controller, made once.
    void CreateNestedContainer();

    QWidget* GetTree() const;
    QWidget* GetHostPanel() const { return FHostPanel; }
    TVAQEditorContainer* GetNestedContainer() const { return FNested.get(); }
    EC_ns::TVAQEditControllerBase* GetSubController() const { return FOwnController; }

private:
    void BindList(bool On);
    // The function set changed: the outermost page is laid out again for the nested editors' new size.
    void SubControllerUpdated();

    Vaqtree_ns::TVTFilterableStringTree* FTree = nullptr;
    std::unique_ptr<Vaqtree_ns::TVAQTreeViewControl> FTreeView;
    QWidget* FHostPanel = nullptr;
    std::unique_ptr<TVAQEditorContainer> FNested;
};

TVAQEditorBase* CreateEditEncoderFunctions(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                           EC_ns::TVAQEditControllerBase* DataSource,
                                           const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditEncoderFunctionsDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_EncoderFunctions{
    0x336A372E, 0x75AA, 0x4C79, {0x9D, 0xD7, 0xBD, 0xC9, 0xC7, 0xAF, 0x61, 0x40}};

} // namespace Vaqobjecteditor_ns
