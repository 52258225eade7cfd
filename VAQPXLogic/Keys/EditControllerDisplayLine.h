// TEditControllerDisplayLine: the lines of one panel display as rows of a four-column tree (number, content,
// parameter, followed layer), each cell but the number edited in place with the choices the hardware definitions
// offer for the line.
#pragma once

#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/Keys/DisplayControllerKinds.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <memory>

namespace Pxd_ns {

class TDisplayConfigLink;

class TEditControllerDisplayLine : public TEditControllerPXBOBase, public EC_ns::IVSTInplaceEdit {
public:
    TEditControllerDisplayLine(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerDisplayLine() override;

    uint32_t GetControllerKind() override { return DisplayLineControllerKind; }
    UnicodeString GetTypeCaption() override { return u"DisplayLine"; }
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;
    // 0 the line number (from 1), 1 the content ("LineMode"), 2 the parameter ("LineParm") when the line's content
    // takes an encoder, 3 the followed layer ("LineLayer"); "" for anything else.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    // Whether the line's content takes an encoder: the definitions' "DLM_USES_ENCODER" answers 1 or more for it.
    bool UsesEncoder(Bo_ns::IVAQEditObject* Row);

    // ---- IVSTInplaceEdit
    // The number is not editable, content and layer are; the parameter only for the contents 5 to 7.
    bool DoEditing(int32_t Row, int32_t Column) override;
    // The list of the column ("DLM_LIST_MODES", "DLM_LIST_ENCODERS", "DLM_LIST_LAYERS") for the line, the line's
    // present value selected; an empty list when the definitions offer none.
    EC_ns::TECInplaceEditor DoCreateEditor(int32_t Row, int32_t Column) override;
    // Writes the chosen value to the row's line in one undo step ("LineMode" 8-bit, "LineParm" 16-bit, "LineLayer"
    // 32-bit, unsigned); a value that does not fit is refused and logged.
    void DoEditChanged(int32_t Row, int32_t Column, const EC_ns::TECInplaceResult& Result) override;

protected:
    uint32_t GetOwnKind() override { return DisplayLineControllerKind; }
    UnicodeString GetElementName() override { return u"Display"; }

private:
    std::unique_ptr<TDisplayConfigLink> FLinkControl;
};

} // namespace Pxd_ns
