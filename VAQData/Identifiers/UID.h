// Id paths: TIDsVector, the path TUID with its interface IUID, the automatic reference TUIDAuto and the sorter
// TUIDSorter.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/BBaseContainer.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Values/BVVector.h"

#include <cstdint>
#include <string_view>

namespace Bo_ns {

class IUIDAuto;

// A sequence of 32-bit ids. Every id streams as a 16-bit value under the path's element name, in
// every format; an id above 65535 keeps only its low 16 bits there and is reported when written.
class TIDsVector : public TBVVector<unsigned int> {
public:
    // The most ids a path read from a stream may hold; a longer one is refused with bfrFirstError.
    static constexpr uint32_t MaxIDs = 0xFFFF;

    TIDsVector(IBlockObject* Parent, uint32_t ID, const char16_t* ElementName, uint16_t BlockFlags);
    // For paths made by the class broker: class identity and ID from the class info.
    TIDsVector(IBlockObject* Parent, TVAQClassInfo*& ClassInfo, const char16_t* ElementName);
    ~TIDsVector() override = default;

    // Writing streams the ids as 16-bit values under the element name. Every other state reads
    // 16-bit values under the same name and replaces the path by them (the passes without a
    // stream leave the path empty).
    int16_t DoIOObject(TBlockFilter* Filter) override;

    // The name the ids stream under.
    const char16_t* GetPathName() const noexcept { return FPathName; }
    // A copy of the ids, taken under the path's shared lock.
    std::deque<unsigned int> Snapshot() const;

private:
    const char16_t* FPathName;
};

// What every id path answers.
class IUID {
public:
    virtual TIDsVector* AsIDVector() = 0;
    virtual const TIDsVector* AsIDVector() const = 0;
    // CRC-32 over the UTF-16 bytes of the unique-name text of the path.
    virtual uint32_t GetHash() = 0;
    // "<", each id as "%5d ", ">".
    virtual UnicodeString ToString() = 0;
    // True when this path is no longer than the other and equal to it in each of its own places.
    virtual bool IsPrefixOf(IUID* Other) = 0;
    // Inserts the id before the position; -1 appends.
    virtual void Append(int32_t Position, const uint32_t* ID) = 0;

protected:
    ~IUID() = default;
};

// The path of IDs that names an object across the tree: element 0 is the id of the topmost object,
// the last element the id of the object itself.
class TUID : public TIDsVector, public IUID, public IVAQEditObject {
public:
    static constexpr TVAQClassID ClassID{0xC7AF67BA, 0x1FBE, 0x4920, {0xAC, 0xDC, 0x4F, 0x76, 0x51, 0x56, 0x47, 0xBA}};
    // The name under which the block-object core registers the class with the class broker.
    static constexpr const char* ClassName = "Bo_ns::TUID";
    // The element name every path streams under.
    static constexpr const char16_t PathName[] = u"IDPath";

    explicit TUID(IBlockObject* Parent = nullptr, uint32_t ID = 0);
    // Filled with the object's path at once (null: empty).
    TUID(IBlockObject* Parent, uint32_t ID, IBlockObject* Object);
    // For the class broker: the class info is used as the class identity's.
    TUID(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);
    ~TUID() override = default;

    // The create function for the class broker.
    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    // IUID
    TIDsVector* AsIDVector() override { return this; }
    const TIDsVector* AsIDVector() const override { return this; }
    uint32_t GetHash() override;
    UnicodeString ToString() override;
    // The inverse of ToString: takes the ids of a text ToString gives ("<", each id as "%5d " of its signed value,
    // ">"). Any other text is refused (false) and the path stays as it was.
    bool FromString(std::u16string_view Text);
    bool IsPrefixOf(IUID* Other) override;
    void Append(int32_t Position, const uint32_t* ID) override;

    // IVAQClass: copies the ids of another id vector; false (path unchanged) for any other source.
    bool Assign(IVAQClass* Source) override;
    // A new path with a copy of this class info and these ids, made through the class broker.
    IVAQClass* Clone(uint8_t DeepCopy = 0) override;
    bool IsCloneable() const override { return true; }

    // The edit-object part: the container's edit object bound to this path.
    UnicodeString GetLabel() override { return FEdit.GetLabel(); }
    UnicodeString GetDefaultLabel() override { return FEdit.GetDefaultLabel(); }
    bool SetLabel(const UnicodeString& Label) override { return FEdit.SetLabel(Label); }
    int32_t CopyPropertiesFrom(IVAQEditObject* Source) override { return FEdit.CopyPropertiesFrom(Source); }
    TBBaseStringIntf* GetLabelObject() override { return FEdit.GetLabelObject(); }
    // Whether the object is this path's own edit-object interface.
    bool IsSame(IVAQEditObject* Other) override { return IsSameEditObject(Other); }
    uint32_t GetEditFlags() override { return FEdit.GetEditFlags(); }
    bool EditHook(void* Argument) override { return FEdit.EditHook(Argument); }
    uint32_t EditHookValue(void* Argument) override { return FEdit.EditHookValue(Argument); }
    uint32_t EditQuery() override { return FEdit.EditQuery(); }
    uint32_t EditQuery2() override { return FEdit.EditQuery2(); }
    void EditNotify() override { FEdit.EditNotify(); }
    void EditRelink() override { FEdit.EditRelink(); }

    UnicodeString GetEditText() { return FEdit.GetLabel(); }
    UnicodeString GetText() { return FEdit.GetLabel(); }
    bool SetEditText(const UnicodeString& Text) { return FEdit.SetLabel(Text); }
    // Replaces the path by the ids of an id vector; answers their count (0, path unchanged, for
    // an edit object that is no id vector).
    uint32_t AssignFromVector(IVAQEditObject* Source);
    bool IsSameEditObject(IVAQEditObject* Other) const noexcept {
        return Other == static_cast<const IVAQEditObject*>(this);
    }
    // False when the object is no id path; else whether one path is a prefix of the other.
    bool IsOnSamePath(IBlockObject* Object);

    // -1, 0 or 1: ids compared unsigned place by place, then the shorter path first.
    int Compare(const TUID& Other) const;
    bool operator<(const TUID& Other) const;
    bool operator==(const TUID& Other) const;
    // Copies the ids of another id path through the vector's copy operation.
    void AssignFrom(IBlockObject* Source);
    // Overwrites the ids from the offset on with the source's when they fit; answers the number
    // copied, else 0.
    uint32_t CopyAt(uint32_t Offset, const TUID& Source);
    // "UID" and "_%d" for each id.
    UnicodeString ToUniqueName() const;
    // Clears the path; false without "UID" in the text. Otherwise the text after its first three
    // characters is split at "_" and every part that is a decimal number is appended.
    static bool FromUniqueName(TUID& Path, const UnicodeString& Text);

private:
    void SetOwnClassInfo();

    TVAQEditObjectIBBC FEdit;
};

// The change callback of an automatic reference: (reference, user value, code 0 cleared or 1 set).
using TUIDAutoCallback = void (*)(IUIDAuto* Reference, void* UserValue, int32_t Code);

// A reference to an object kept as its id path and resolved against the live tree.
class IUIDAuto {
public:
    virtual ~IUIDAuto() = default;
    virtual void Release() = 0;
    virtual IUID* GetIDPath() = 0;
    virtual bool SetIDPath(IUID* Path) = 0;
    virtual TObjectsList* GetResolvedObjects() = 0;
    virtual void Clear() = 0;
    virtual IBlockObject* GetObject() = 0;
    virtual void SetObject(IBlockObject* Object) = 0;
    virtual void Resolve() = 0;
    virtual void Unresolve() = 0;
    virtual void SetChangeCallback(TUIDAutoCallback Callback, void* UserValue) = 0;
};

// The resolved objects of an automatic reference and its change callback.
struct TUIDAutoData {
    TObjectsList Objects{nullptr, u"UIDAutoObjs"};
    TUIDAutoCallback Callback = nullptr;
    void* UserValue = nullptr;
};

class TUIDAuto : public IVAQClass, public TBlockObject, public IUIDAuto {
public:
    static constexpr TVAQClassID ClassID{0xB92B523D, 0x043B, 0x45B1, {0x94, 0x07, 0xBC, 0x5A, 0x02, 0x65, 0x6F, 0xDE}};
    static constexpr const char* ClassName = "Bo_ns::TUIDAuto";
    // The text of a list entry whose object was not found.
    static constexpr const char16_t NoObjectText[] = u"<NO DataObject for UID-Item>";

    // An empty reference without parent.
    TUIDAuto();
    // An empty reference under the parent; change notification off, block flags 0x400.
    TUIDAuto(IBlockObject* Parent, uint32_t ID);
    // A reference without parent to the object's path (copied at once, not resolved).
    explicit TUIDAuto(IBlockObject* Target);
    ~TUIDAuto() override;

    static IVAQClass* Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo);

    // IUIDAuto
    void Release() override { delete this; }
    IUID* GetIDPath() override { return &FPath; }
    // True without change when the path equals the held one; else Clear, then the ids are copied.
    bool SetIDPath(IUID* Path) override;
    TObjectsList* GetResolvedObjects() override { return &FData.Objects; }
    // Unresolve, empty path, callback with code 0.
    void Clear() override;
    // The object at the whole path (the last list entry's), or null.
    IBlockObject* GetObject() override;
    // Takes the object's path, calls the callback with code 1, then resolves.
    void SetObject(IBlockObject* Object) override;
    // Looks each prefix of the path up in the application and lists what it finds.
    void Resolve() override;
    // Empties the list of resolved objects.
    void Unresolve() override;
    void SetChangeCallback(TUIDAutoCallback Callback, void* UserValue) override;

    // Before writing, ids whose resolved object still exists take that object's current ID.
    void BeforeIO(TBlockFilter* Filter) override;
    // Streams the held path; reading does not resolve.
    int16_t DoIOObject(TBlockFilter* Filter) override;

    TUID& Path() noexcept { return FPath; }

private:
    void Changed(int32_t Code);

    TUIDAutoData FData;
    TUID FPath;
};

// A sort order of object-list entries. (The sort order of item-id providers, IObjectIDSort, is
// another interface: it compares two providers in a context.)
class IObjectListSort {
public:
    virtual int Compare(const TListObject& A, const TListObject& B) = 0;

protected:
    ~IObjectListSort() = default;
};

// Orders list entries by the id paths of their objects.
class TUIDSorter : public IObjectListSort {
public:
    // Compare of the paths of the two entries' objects (an entry without object: the empty path).
    int Compare(const TListObject& A, const TListObject& B) override;
};

} // namespace Bo_ns
