// TPXObjectVec: the owning vector of project objects of one class, which knows its project and is an edit object
// itself; TPXDeviceVec, the vector of a list of devices that reads while its element class is not registered.
#pragma once

#include "VAQData/Containers/BOSortedVector.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQPXData/Base/PXObject.h"

#include <cstdint>

namespace Pxd_ns {

class IPXObjectVec {
public:
    virtual Bo_ns::IUndoManager* GetUndoManager() = 0;
    virtual IPXProject* GetProject() = 0;
    virtual Bo_ns::IVAQEditObject* GetEditObject() = 0;
    virtual const Bo_ns::IVAQEditObject* GetEditObjectConst() const = 0;
    virtual Bo_ns::IBaseObjectVector* GetBaseObjectVector() = 0;
    virtual const Bo_ns::IBaseObjectVector* GetBaseObjectVectorConst() const = 0;

protected:
    ~IPXObjectVec() = default;
};

// Elements are made through the class broker under the elements' class id. The vector lists its
// elements as edit objects; its own label is its container name, which it keeps.
class TPXObjectVec : public Bo_ns::TBaseObjectVector<IPXObject>, public IPXObjectVec, public Bo_ns::IVAQEditObject {
public:
    static constexpr const char* ClassName = "Pxd_ns::TPXObjectVec";

    TPXObjectVec(const Bo_ns::TVAQClassID* ElementClassID, Bo_ns::IBlockObject* Parent, uint32_t ID,
                 const char16_t* ElementName, uint16_t BlockFlags);
    // The class broker's form: the ID from the class info's parameter 0; elements of TPXObject.
    TPXObjectVec(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo* ClassInfo);
    ~TPXObjectVec() override;

    static Bo_ns::IVAQClass* Create(Bo_ns::IBlockObject* Parent, Bo_ns::TVAQClassInfo*& ClassInfo);

    // ---- listings (nothing for a null list)
    void ListObjects(Bo_ns::TObjectsList* List) override;
    void ListObjectsCB(Bo_ns::TObjectsList* List, Bo_ns::TBOElementCallback Callback, uint32_t UserValue) override;
    bool ListObject(Bo_ns::TObjectsList* List, uint32_t Index) override;

    // ---- IPXObjectVec
    Bo_ns::IUndoManager* GetUndoManager() override;
    IPXProject* GetProject() override;
    Bo_ns::IVAQEditObject* GetEditObject() override { return this; }
    const Bo_ns::IVAQEditObject* GetEditObjectConst() const override { return this; }
    Bo_ns::IBaseObjectVector* GetBaseObjectVector() override { return this; }
    const Bo_ns::IBaseObjectVector* GetBaseObjectVectorConst() const override { return this; }

    // ---- IVAQEditObject
    UnicodeString GetLabel() override { return FEdit.GetLabel(); }
    // In the place of a project object's default label.
    UnicodeString GetDefaultLabel() override { return GetDisplayName(); }
    UnicodeString GetDisplayName() { return GetLabel(); }
    bool SetLabel(const UnicodeString& Label) override { return FEdit.SetLabel(Label); }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject* Source) override { return Paste(Source); }
    Bo_ns::TBBaseStringIntf* GetLabelObject() override { return FEdit.GetLabelObject(); }
    bool IsSame(Bo_ns::IVAQEditObject* Other) override { return IsOwnEditObject(Other); }
    uint32_t GetEditFlags() override { return 0; }
    bool EditHook(void* Argument) override { return FEdit.EditHook(Argument); }
    uint32_t EditHookValue(void* Argument) override { return FEdit.EditHookValue(Argument); }
    uint32_t EditQuery() override { return FEdit.EditQuery(); }
    uint32_t EditQuery2() override { return FEdit.EditQuery2(); }
    void EditNotify() override { FEdit.EditNotify(); }
    void EditRelink() override { FEdit.EditRelink(); }

    // Takes over the properties of the source vector's elements into the elements of the same ID;
    // answers how many were pasted. Records "Paste" with the project's undo manager, if any.
    int32_t Paste(Bo_ns::IVAQEditObject* Source);
    bool IsOwnEditObject(const Bo_ns::IVAQEditObject* Object) const noexcept {
        return Object == static_cast<const Bo_ns::IVAQEditObject*>(this);
    }

private:
    Bo_ns::TVAQEditObjectIBBC FEdit;
};

// A vector of project devices. It reads an element only when the stream holds one, so a list of a
// device class that is not registered yet reads while it is empty; an element of an unregistered
// class fails the read with the class id in the message.
class TPXDeviceVec : public TPXObjectVec {
public:
    TPXDeviceVec(const Bo_ns::TVAQClassID* ElementClassID, Bo_ns::IBlockObject* Parent, uint32_t ID,
                 const char16_t* ElementName, uint16_t BlockFlags = 0)
        : TPXObjectVec(ElementClassID, Parent, ID, ElementName, BlockFlags) {}
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
};

} // namespace Pxd_ns
