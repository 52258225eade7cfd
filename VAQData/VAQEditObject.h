// The edit-object interface through which editors, object lists and the undo manager label, rename, copy and compare any object, and its default base.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstdint>

namespace Bo_ns {

class TBBaseStringIntf;

// Every editable object answers these operations. Objects are never destroyed through it by
// callers that do not own them.
class IVAQEditObject {
public:
    // The object's name as shown to the user.
    virtual UnicodeString GetLabel() = 0;
    virtual UnicodeString GetDefaultLabel() = 0;
    // Renames the object; true when the label changed.
    virtual bool SetLabel(const UnicodeString& Label) = 0;
    // Copies the properties of a like object; non-zero when something was copied.
    virtual int32_t CopyPropertiesFrom(IVAQEditObject* Source) = 0;
    // The string value that holds the label, or null.
    virtual TBBaseStringIntf* GetLabelObject() = 0;
    virtual bool IsSame(IVAQEditObject* Other) = 0;
    virtual uint32_t GetEditFlags() = 0;
    // Hooks and notices that classes referring to other objects by key override to look their
    // referenced object up again.
    virtual bool EditHook(void* Argument) = 0;
    virtual uint32_t EditHookValue(void* Argument) = 0;
    virtual uint32_t EditQuery() = 0;
    virtual uint32_t EditQuery2() = 0;
    virtual void EditNotify() = 0;
    virtual void EditRelink() = 0;
    virtual ~IVAQEditObject() = default;
};

// The defaults of an edit object; derived classes supply label, rename and copy.
class TVAQEditObject : public IVAQEditObject {
public:
    TVAQEditObject() = default;
    ~TVAQEditObject() override = default;

    UnicodeString GetDefaultLabel() override { return GetLabel(); }
    TBBaseStringIntf* GetLabelObject() override { return nullptr; }
    bool IsSame(IVAQEditObject* Other) override { return Other != nullptr && Other == this; }
    uint32_t GetEditFlags() override { return 0; }
    bool EditHook(void*) override { return false; }
    uint32_t EditHookValue(void*) override { return 0; }
    uint32_t EditQuery() override { return 0; }
    uint32_t EditQuery2() override { return 0; }
    void EditNotify() override {}
    void EditRelink() override {}
};

} // namespace Bo_ns
