// TVAQEdit_Keys ("KeyEdit"): a complete property editor for the key the data source selects, nested in the page: an
// editor container whose master is a keys controller that follows the data source.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"
#include "VAQPXLogic/Keys/KeysControllerKind.h"

#include <memory>

namespace Vaqobjecteditor_ns {

class TVAQEditorContainer;

// The kinds of the keys controller and of the encoder function-set controller below it (their folder names them).
using Pxd_ns::FunctionSetControllerKind;
using Pxd_ns::KeysControllerKind;

// The application's editor-container provider, null without an application.
IVAQEditorContainerProvider* AppEditorContainerProvider();

class TVAQEdit_Keys : public TVAQEditorBase {
public:
    TVAQEdit_Keys(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                  const UnicodeString& Property);
    ~TVAQEdit_Keys() override;

    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    void DoEndUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;
    void Activate() override;

    EC_ns::TVAQEditControllerBase* GetKeyController() const { return FKeyController; }
    bool OwnsKeyController() const { return FOwnsKeyController; }
    TVAQEditorContainer* GetNestedContainer() const { return FNested.get(); }

private:
    void ReleaseKeyController();
    // The nested page changed: the outer page makes room for it.
    void NestedUpdated();

    EC_ns::TVAQEditControllerBase* FKeyController = nullptr;
    bool FOwnsKeyController = false;
    std::unique_ptr<TVAQEditorContainer> FNested;
};

TVAQEditorBase* CreateEditKeys(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                               const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditKeysDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_Keys{
    0xBFEE0AE7, 0x6F53, 0x49E8, {0xAA, 0xCE, 0xCB, 0xE1, 0xE5, 0x1A, 0x81, 0x5D}};

} // namespace Vaqobjecteditor_ns
