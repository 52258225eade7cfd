// TCtrlItemIDProviderTree: the item-id definitions of the model, each with the project's provider of its ids and that
// provider's properties, as rows of "Key" and "Value".
#pragma once

#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace Bo_ns {
class IItemIDProvider;
}

namespace Pxd_ns {

class IPXProject;

// One row: its key and value text and its level (0 a definition, 1 its provider, 2 a property of the provider); the
// key is indented by its level.
class TItemIDProviderRow : public Bo_ns::TVAQEditObject {
public:
    TItemIDProviderRow(UnicodeString Key, UnicodeString Value, uint16_t Level, uint32_t Scheme)
        : Key(std::move(Key)), Value(std::move(Value)), Level(Level), Scheme(Scheme) {}
    UnicodeString GetLabel() override { return Key; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }
    bool IsSame(Bo_ns::IVAQEditObject* Other) override;

    UnicodeString Key, Value;
    uint16_t Level;
    uint32_t Scheme;
};

class TCtrlItemIDProviderTree : public EC_ns::TVAQEditControllerBase {
public:
    static constexpr uint32_t Kind = 0x011200A0;

    // The active project (the first hook) and the project of an object that is one (the second).
    using TProjectHook = std::function<IPXProject*()>;
    using TProjectOfHook = std::function<IPXProject*(Bo_ns::IBlockObject* Object)>;

    TCtrlItemIDProviderTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TCtrlItemIDProviderTree() override;

    uint32_t GetControllerKind() override { return Kind; }
    UnicodeString GetTypeCaption() override { return UnicodeString(); }
    UnicodeString GetElementName() override { return u"Item ID Provider"; }
    // Column 0 the key, 1 the value.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    void SetHooks(TProjectHook Active, TProjectOfHook ProjectOf);
    // The project the rows come from: the context's, else the active one.
    IPXProject* GetProject();

protected:
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;

private:
    TItemIDProviderRow* AddRow(Bo_ns::TObjectsList& List, UnicodeString Key, UnicodeString Value, uint16_t Level,
                               uint32_t Scheme);

    TProjectHook FActive;
    TProjectOfHook FProjectOf;
    // The rows of the last fill; the previous fill's stay until the next one (the list may still show them).
    std::vector<std::unique_ptr<TItemIDProviderRow>> FRows, FOldRows;
};

} // namespace Pxd_ns
