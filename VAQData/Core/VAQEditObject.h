// The edit-object interface through which editors, object lists and the undo manager label, rename, copy and compare
// any object, its default base and the stand-alone label object.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/VAQClassInfo.h"

#include <cstdint>

namespace Bo_ns {

class IBlockObject;
class TBBaseStringIntf;
class TObjectsList;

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

// Class id of the stand-alone label object.
inline constexpr TVAQClassID ClassID_TVAQEditObjectDummy{
    0x05234141, 0xC277, 0x4DD7, {0xAE, 0x4C, 0xAC, 0x43, 0xCC, 0xC9, 0x5E, 0xEE}};

// A stand-alone edit object that carries only a label and two numbers, for editor rows that stand
// for no data object (such as the row that invites a drop) and as the type of edit-object
// properties. Between InitEditObjects and the matching last DeinitEditObjects every dummy shares
// one process-wide class info; outside that span each makes its own. Dummies that share it must
// be gone before the last DeinitEditObjects.
class TVAQEditObjectDummy : public TVAQEditObject, public IVAQClass {
public:
    static constexpr const TVAQClassID& ClassID = ClassID_TVAQEditObjectDummy;
    static constexpr const char* ClassName = "Bo_ns::TVAQEditObjectDummy";
    TVAQEditObjectDummy();
    TVAQEditObjectDummy(const UnicodeString& Label, int32_t Number1, int32_t Number2);
    // The parent is not kept.
    explicit TVAQEditObjectDummy(IBlockObject* Parent);
    TVAQEditObjectDummy(const TVAQEditObjectDummy&) = delete;
    TVAQEditObjectDummy& operator=(const TVAQEditObjectDummy&) = delete;
    ~TVAQEditObjectDummy() override;

    // The class broker's create function: an empty dummy; parent and class info are not used.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    UnicodeString GetLabel() override { return FLabel; }
    UnicodeString GetDefaultLabel() override { return FLabel; }
    // False when the text is the label already.
    bool SetLabel(const UnicodeString& Label) override;
    // Label and both numbers of another dummy (non-zero); 0 for any other object.
    int32_t CopyPropertiesFrom(IVAQEditObject* Source) override;
    // Another dummy: equal numbers and labels (case-sensitive); any other object: the same object.
    bool IsSame(IVAQEditObject* Other) override;

    // Takes the content of another edit object (CopyPropertiesFrom); false for any other class.
    bool Assign(IVAQClass* Source) override;
    // A new dummy with the same label and numbers, made through the class broker.
    IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    int32_t GetNumber1() const noexcept { return FNumber1; }
    int32_t GetNumber2() const noexcept { return FNumber2; }
    void SetNumbers(int32_t Number1, int32_t Number2) noexcept {
        FNumber1 = Number1;
        FNumber2 = Number2;
    }

private:
    UnicodeString FLabel;
    int32_t FNumber1 = 0;
    int32_t FNumber2 = 0;
};

// Counted start and end of the edit objects' shared class info: only the first start builds it and
// only the matching last end frees it.
void InitEditObjects();
void DeinitEditObjects();

// Whether an entry of the list that was stored as IVAQEditObject is the same as the object
// (IsSame of the entry's edit object); false when either is null. Other entries are skipped.
bool ListContainsEditObject(const TObjectsList* List, IVAQEditObject* Object);

} // namespace Bo_ns
