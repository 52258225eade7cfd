// Block objects: the tree of persistent data objects with identity, flags, unique names, locks and stream hooks.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassID.h"
#include "VAQUtil/VAQSync.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>

namespace Platform {
class TStream;
}

namespace Bo_ns {

class IBlockObject;
class IUID;
class TUID;
class TBlockFilterVersion;
class TBOBaseVector;
class TObjectsList;

// The children of a block object in insertion order. The list owns neither the children nor
// anything else; it may hold one object more than once.
using TBlockObjectList = std::deque<IBlockObject*>;

// Block flags (16 bits). The core interprets bofNoAutoAdd, bofUniqueName, bofThreadedAfterLoad and
// bofCopying; the others are stored and handed out unchanged for their users.
enum : uint16_t {
    bofNoAutoAdd = 0x0001,         // not entered into the parent's child list
    bofUniqueName = 0x0002,        // takes part in the unique-name registry
    bofDataObjRefs = 0x0008,       // the data-objects provider holds references to the object
    bofDataObjRoot = 0x0010,       // the object is one of the data-objects provider's roots
    bofThreadedAfterLoad = 0x0020, // the children's after-load steps run as jobs, and the binary32
                                   // reader reads the object's block in a job of its own
    bofKeepID = 0x0040,            // readers keep the object's own id instead of the one read
    bofCopying = 0x0100,           // set on source and destination while CopyFrom runs
    bofMultiThreadedPass = 0x0800, // the object is handed to a multithreaded pass (validation)
};
// The binary32 reader's read-job flag is the same bit as the threaded after-load flag.
constexpr uint16_t bofOwnReadJob = bofThreadedAfterLoad;

// Modes of SetID.
enum : int {
    sidNotify = 0, // change hooks and the data-objects provider hear of the change
    sidQuiet = 1,  // no change hooks, no provider notice
};

// Filter of ListChilds: (child, descend flag initially true) -> whether the child is listed.
using TListChildsCallback = bool (*)(IBlockObject* Child, bool* Descend);

// An object that can name its place in the data model by a path of IDs.
class IDataID {
public:
    virtual bool FillUID(IUID* UID) = 0;
    virtual bool GetUID(IUID* UID) = 0;

protected:
    ~IDataID() = default;
};

// The parent link of a block object.
class IBlockObjectChild {
public:
    virtual IBlockObject* GetParent() = 0;
    virtual bool SetParent(IBlockObject* NewParent) = 0;

protected:
    ~IBlockObjectChild() = default;
};

// The interface through which every subsystem reaches a block object. Destroying an object through
// it destroys the whole object.
class IBlockObject : public IDataID {
public:
    virtual ~IBlockObject() = default;

    virtual IBlockObject* GetBlockObject() = 0;
    virtual uint32_t GetID() = 0;
    virtual bool SetID(uint32_t ID, int Mode) = 0;
    virtual void AfterAdd() = 0;
    virtual void AfterAddByParent() = 0;
    virtual void Clear() = 0;
    virtual void BeforeDelete() = 0;
    virtual bool IsChangeNotify() = 0;
    virtual bool SetChangeNotify(bool On) = 0;
    virtual void UpgradeAfterRead(TBlockFilter* Filter) = 0;
    virtual IBlockObject* GetParent() = 0;
    virtual bool SetParent(IBlockObject* NewParent) = 0;
    virtual bool IsSelfOrAncestor(IBlockObject* Object) = 0;
    virtual void AddChild(IBlockObject* Child) = 0;
    virtual void RemoveChild(IBlockObject* Child) = 0;
    virtual TBlockObjectList* GetChildList() = 0;
    virtual const char16_t* GetElemName() = 0;
    virtual bool HasChilds() = 0;
    virtual bool IsAncestorOrDescendant(IBlockObject* Object) = 0;
    virtual bool IsNoAutoAdd() = 0;
    virtual bool HasID() = 0;
    virtual IBlockObject* GetChildByID(uint32_t ID) = 0;
    virtual IBOBaseVector* GetChildByElemName(const UnicodeString& Name) = 0;
    virtual IBlockObject* GetRoot() = 0;
    virtual void SetBlockFlags(uint16_t Flags) = 0;
    virtual uint32_t* GetIOParamPtr() = 0;
    virtual void SetIOParam(const uint16_t* Value) = 0;
    virtual void SetBlockHeaderType(uint8_t Type) = 0;
    virtual uint8_t GetBlockHeaderType() = 0;
    virtual const char16_t* GetValuesName() = 0;
    virtual void ClearID() = 0;
    virtual void SetStateBit2() = 0;
    virtual void OnIDChange(uint32_t OldID, uint32_t* NewID) = 0;
    virtual void OnIDChanged(uint32_t OldID, uint32_t NewID) = 0;
    virtual bool SetUniqueName() = 0;
    virtual UnicodeString GetUniqueName(char16_t** Text, int* Count) = 0;
    virtual UnicodeString GetFullUniqueName(char16_t** Text, int* Count) = 0;
    virtual bool CanHaveUniqueName() = 0;
    virtual bool UnRegisterAllUniqueNames() = 0;
    virtual bool UpdateAllUniqueNames() = 0;
    virtual int32_t GetIndexInParent() = 0;
    virtual int32_t GetDefaultIndex() = 0;
    virtual void SetStateBit3() = 0;
    virtual bool GetStateBit3() = 0;
    virtual void BeforeIO(TBlockFilter* Filter) = 0;
    virtual int16_t DoIOObject(TBlockFilter* Filter) = 0;
    virtual uint32_t GetExtraCount() = 0;
    virtual void DeleteByID(uint32_t ID) = 0;
    virtual void AttachIOJob(TBlockFilter*& Filter, const char16_t* Name, int32_t ID, uint32_t Option, uint16_t Unused,
                             bool Large) = 0;
    virtual void FinishIOJob(TBlockFilter*& Filter) = 0;
    virtual void ClearWithoutNotify() = 0;
    virtual void CopyFrom(IBlockObject* Source, TBlockFilterVersion* Version) = 0;
    virtual bool IsEqualData(IBlockObject* Other, TBlockFilterVersion* Version) = 0;
    virtual UnicodeString GetDebugText(TBlockFilterVersion* Version) = 0;
    virtual void SaveDebugXML(const UnicodeString& FileName, TBlockFilterVersion* Version) = 0;
    virtual int16_t FromBinaryBuffer(const void* Buffer, uint32_t Length, TBlockFilterVersion* Version) = 0;
    virtual bool DoStreamIO(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version,
                            uint32_t ExtraFlags) = 0;
    virtual bool ToBinaryStream(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version) = 0;
    virtual UnicodeString GetClassName() = 0;
    virtual IBlockObject* GetByUID(TUID* UID) = 0;
    virtual IBlockObject* AddByUID(TUID* UID) = 0;
    virtual IBlockObject* AddByParent(TBOBaseVector* Vector) = 0;
    virtual IBlockObject* UpdateOrAddByUID(TUID* UID, Platform::TStream* Stream, TBlockFilterVersion* Version) = 0;
    virtual IBlockObject* UpdateOrAddFrom(IBlockObject* Source, TBlockFilterVersion* Version) = 0;
    virtual bool DeleteByUID(TUID* UID) = 0;
    virtual void NotifyBeginChange(IBlockObject* Object) = 0;
    virtual void NotifyEndChange(IBlockObject* Object) = 0;
    virtual TBlockFilter* GetIOJob() = 0;
    virtual bool ValidateChildIDs() = 0;
    virtual uint16_t GetBlockFlags() = 0;
    virtual void SetBlockFlags2(uint16_t Flags) = 0;
    virtual bool UnRegisterObject() = 0;
    virtual bool RegisterObject() = 0;
    virtual uint32_t CountChild(bool Recursive) = 0;
    virtual uint32_t ListChilds(TObjectsList* List, bool Recursive, TListChildsCallback Callback) = 0;
    virtual void DoAfterLoading(TBlockFilter* Filter) = 0;
    // The object's container interface, or null when it is no container. Containers answer it
    // without a cast: every element read asks its parent once when it takes its ID.
    virtual IBBaseContainer* GetBlockContainer() { return dynamic_cast<IBBaseContainer*>(this); }
    // The fixed byte size of the object's block, or -1 (the default) when it has none. A block of
    // announced size has the short header without a size field.
    virtual int32_t GetAnnouncedBlockSize() { return -1; }

    // Resolves a UID from the application's root objects.
    static IBlockObject* GetObjectByUID(IUID* UID);
    // Copies the source's data into the destination through a binary32 stream.
    static void CopyFrom(IBlockObject* Destination, IBlockObject* Source, TBlockFilterVersion* Version);
};

// The root class of every persistent data object. The object is itself its own reader/writer lock;
// a second lock guards its child list. Neither lock is re-entrant.
//
// Ownership: the object owns the children in its child list whose parent it is. Derived classes
// destroy their member children and vector elements themselves (each leaves the list as it goes);
// whatever is still listed with this object as parent when the block-object part is destroyed is
// destroyed with it, last added first. Block objects are never copied or moved by C++: copies go
// through the explicit copy operation (CopyFrom).
//
// Lock order: from the root downwards. Walks over the children hold the child-list lock shared
// while they call into each child; code called from such a walk must not add or remove children
// of the walking object, nor destroy one of them, on the same thread.
// Hears every change of one block object's ID, in either mode of SetID.
class IBlockIDWatcher {
public:
    virtual void BlockIDChanged(IBlockObject* Object, uint32_t OldID, uint32_t NewID) = 0;

protected:
    ~IBlockIDWatcher() = default;
};

// The lock of a block object's child list: the bare slim lock word (4 bytes), so that it shares
// 8 bytes of the object with the ID. It is taken through its scoped guard. Not re-entrant; checked
// builds (VAQ_LOCK_CHECKS) throw ELockRecursion for a request that would wait for a hold of the same
// thread.
class TChildListLock final {
public:
    TChildListLock() noexcept = default;
    TChildListLock(const TChildListLock&) = delete;
    TChildListLock& operator=(const TChildListLock&) = delete;

    void LockShared(const char* Text) { FWord.LockShared(this, "child-list lock", Text); }
    void UnlockShared() noexcept { FWord.UnlockShared(this); }
    void LockExclusive(const char* Text) { FWord.LockExclusive(this, "child-list lock", Text); }
    void UnlockExclusive() noexcept { FWord.UnlockExclusive(this); }

    // Holds the lock (exclusive when Exclusive is non-zero, else shared) for the length of a block.
    class TGuard {
    public:
        TGuard(TChildListLock& Lock, int Exclusive, const char* Text) : FLock(Lock), FExclusive(Exclusive != 0) {
            if (FExclusive)
                FLock.LockExclusive(Text);
            else
                FLock.LockShared(Text);
        }
        ~TGuard() {
            if (FExclusive)
                FLock.UnlockExclusive();
            else
                FLock.UnlockShared();
        }
        TGuard(const TGuard&) = delete;
        TGuard& operator=(const TGuard&) = delete;

    private:
        TChildListLock& FLock;
        bool FExclusive;
    };

private:
    Vaqutil_ns::TSlimLockWord FWord;
};

class TBlockObject : public Vaqutil_ns::TSRWLock, public IBlockObject, public IBlockObjectChild {
public:
    // ID 0 means no ID; Flag sets state bit 2.
    explicit TBlockObject(IBlockObject* Parent, uint32_t ID = 0, bool Flag = false, uint16_t BlockFlags = 0);
    ~TBlockObject() override;

    TBlockObject(const TBlockObject&) = delete;
    TBlockObject& operator=(const TBlockObject&) = delete;

    // Identity and flags.
    TBlockObject* GetBlockObject() override { return this; }
    uint32_t GetID() override { return FID; }
    bool SetID(uint32_t ID, int Mode) override;
    void ClearID() override;
    bool HasID() override { return (FState & stHasID) != 0; }
    uint16_t GetBlockFlags() override { return FBlockFlags; }
    void SetBlockFlags(uint16_t Flags) override { FBlockFlags = Flags; }
    void SetBlockFlags2(uint16_t Flags) override { FBlockFlags = Flags; }
    bool IsNoAutoAdd() override { return (FBlockFlags & bofNoAutoAdd) != 0; }
    bool IsChangeNotify() override { return (FState & stChangeNotify) != 0; }
    bool SetChangeNotify(bool On) override;
    void SetStateBit2() override { FState |= stBit2; }
    // Sets the one watcher of this object's ID (null removes it). The watcher is not owned; it
    // leaves through ClearIDWatcher before it goes. Watched objects keep it in a process-wide
    // table, so an object carries no field for it.
    void SetIDWatcher(IBlockIDWatcher* Watcher);
    // Removes the watcher of the object at that address if it is still this watcher; the object
    // itself is not touched, so it may already be gone.
    static void ClearIDWatcher(const TBlockObject* Object, IBlockIDWatcher* Watcher) noexcept;
    void SetStateBit3() override { FState |= stBit3; }
    bool GetStateBit3() override { return (FState & stBit3) != 0; }
    // State bit 2 (set by the constructor's flag or SetStateBit2).
    bool GetStateBit2() const noexcept { return (FState & stBit2) != 0; }
    const char16_t* GetElemName() override { return FElemName; }
    // Under an object vector the object takes its class name instead of the given text.
    virtual void SetElemName(const char16_t* Name);
    // The most derived class's name without its first namespace qualifier.
    UnicodeString GetClassName() override;

    // Hooks that do nothing here.
    void AfterAdd() override {}
    void AfterAddByParent() override {}
    void BeforeDelete() override {}
    void OnIDChange(uint32_t OldID, uint32_t* NewID) override {}
    void OnIDChanged(uint32_t OldID, uint32_t NewID) override {}
    void UpgradeAfterRead(TBlockFilter* Filter) override {}
    void BeforeIO(TBlockFilter* Filter) override {}
    void DeleteByID(uint32_t ID) override {}
    void ClearWithoutNotify() override {}
    uint32_t GetExtraCount() override { return 0; }
    int32_t GetDefaultIndex() override { return -1; }

    // Tree.
    IBlockObject* GetParent() override { return FParent; }
    bool SetParent(IBlockObject* NewParent) override;
    IBlockObject* GetRoot() override;
    bool IsSelfOrAncestor(IBlockObject* Object) override;
    bool IsAncestorOrDescendant(IBlockObject* Object) override;
    void AddChild(IBlockObject* Child) override;
    void RemoveChild(IBlockObject* Child) override;
    TBlockObjectList* GetChildList() override { return FChildList.get(); }
    virtual TBlockObjectList* GetChildContainer() { return FChildList.get(); }
    bool HasChilds() override { return FChildList != nullptr; }
    IBlockObject* GetChildByID(uint32_t ID) override;
    IBOBaseVector* GetChildByElemName(const UnicodeString& Name) override;
    int32_t GetIndexInParent() override;
    uint32_t CountChild(bool Recursive) override;
    uint32_t ListChilds(TObjectsList* List, bool Recursive, TListChildsCallback Callback) override;
    // The lock that guards the child list.
    TChildListLock& GetChildListLock() noexcept { return FChildListLock; }

    // Unique names and the name registry.
    bool SetUniqueName() override;
    // Without a buffer (Text, *Text or Count null): the own part. Otherwise the buffer form: it
    // copies what fits into the *Count characters at *Text (always leaving room for the terminating
    // zero), advances *Text and lowers *Count by the characters written, and returns an empty string.
    UnicodeString GetUniqueName(char16_t** Text, int* Count) override;
    // The dotted path of the unique names from the root down to this object; forms as above.
    UnicodeString GetFullUniqueName(char16_t** Text, int* Count) override;
    bool CanHaveUniqueName() override { return true; }
    bool UnRegisterAllUniqueNames() override;
    bool UpdateAllUniqueNames() override;
    bool UnRegisterObject() override;
    bool RegisterObject() override;
    // UnRegisterAllUniqueNames without taking the own lock.
    bool UnRegisterAllUniqueNamesInternal();

    // Streaming.
    int16_t DoIOObject(TBlockFilter* Filter) override = 0;
    void SetBlockHeaderType(uint8_t Type) override;
    uint8_t GetBlockHeaderType() override { return FBlockHeaderType; }
    const char16_t* GetValuesName() override { return u"Values"; }
    uint32_t* GetIOParamPtr() override { return &FIOParam; }
    void SetIOParam(const uint16_t* Value) override { FIOParam = *Value; }
    void AttachIOJob(TBlockFilter*& Filter, const char16_t* Name, int32_t ID, uint32_t Option, uint16_t Unused,
                     bool Large) override;
    void FinishIOJob(TBlockFilter*& Filter) override;
    // The filter of the sub-block begun with AttachIOJob and not yet finished, or null.
    TBlockFilter* GetIOJob() override;
    void DoAfterLoading(TBlockFilter* Filter) override;
    // Calls InitValues.
    void Clear() override;
    // The default-initialising pass: every streamed value zero or empty.
    virtual void InitDefaults();
    // The value-initialising pass: every named sub-object cleared for deletion.
    virtual void InitValues();

    void CopyFrom(IBlockObject* Source, TBlockFilterVersion* Version) override;
    bool IsEqualData(IBlockObject* Other, TBlockFilterVersion* Version) override;
    UnicodeString GetDebugText(TBlockFilterVersion* Version) override;
    void SaveDebugXML(const UnicodeString& FileName, TBlockFilterVersion* Version) override;
    int16_t FromBinaryBuffer(const void* Buffer, uint32_t Length, TBlockFilterVersion* Version) override;
    bool DoStreamIO(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version,
                    uint32_t ExtraFlags) override;
    bool ToBinaryStream(Platform::TStream* Stream, bool AtPosition, TBlockFilterVersion* Version) override;

    // Addressing by UID and change notification.
    bool FillUID(IUID* UID) override;
    bool GetUID(IUID* UID) override;
    IBlockObject* GetByUID(TUID* UID) override;
    IBlockObject* AddByUID(TUID* UID) override;
    IBlockObject* AddByParent(TBOBaseVector* Vector) override;
    IBlockObject* UpdateOrAddByUID(TUID* UID, Platform::TStream* Stream, TBlockFilterVersion* Version) override;
    IBlockObject* UpdateOrAddFrom(IBlockObject* Source, TBlockFilterVersion* Version) override;
    bool DeleteByUID(TUID* UID) override;
    bool ValidateChildIDs() override;
    void NotifyBeginChange(IBlockObject* Object) override;
    void NotifyEndChange(IBlockObject* Object) override;

private:
    enum : uint8_t {
        stHasID = 0x01,
        stChangeNotify = 0x02,
        stBit2 = 0x04,
        stBit3 = 0x08,
        stIDWatched = 0x10, // an ID watcher may be set (the table holds it)
        stIOJob = 0x20,     // a sub-block begun with AttachIOJob is open (the table holds its filter)
    };
    enum : uint8_t {
        clfMayHoldDuplicates = 0x01, // AddChild was called directly, not by a child joining its parent
    };

    // Enters this object into its parent's child list as a child that joins it.
    void JoinParent();
    void DeleteOwnedChildren() noexcept;
    void SetOwnUniqueName(const UnicodeString& Name);

    // The child list with the flags of its use (clf...), both guarded by the child-list lock.
    struct TChildListBlock : TBlockObjectList {
        uint8_t Flags = 0;
    };

    // The fields are ordered so that none leaves a gap: the object's size is part of the memory
    // every object of a large project takes. The filter of an open AttachIOJob and the ID watcher
    // are rare: process-wide tables hold them, flagged in FState.
    std::unique_ptr<char16_t[]> FUniqueName;     // own part of the unique name; null when empty
    std::unique_ptr<TChildListBlock> FChildList; // created by the first AddChild
    TChildListLock FChildListLock;               // 4 bytes
    uint32_t FID;
    IBlockObject* FParent;               // not owned
    const char16_t* FElemName = nullptr; // not owned; outlives the object
    uint32_t FIOParam = 0;               // 16 bits used
    uint16_t FBlockFlags;
    uint8_t FBlockHeaderType = 0;
    uint8_t FState;
};

// Tree-owning classes add this beside their block-object base to show fixed child groups in a tree.
class ITreeObject {
public:
    // Number of fixed child groups the owner shows.
    virtual uint32_t GetTreeChildCount() = 0;
    // The child group at the index as its block object, or null.
    virtual IBlockObject* GetTreeChild(uint32_t Index) = 0;
    virtual uint8_t GetTreeState() = 0;

protected:
    ~ITreeObject() = default;
};

class TTreeObject : public ITreeObject {
public:
    TTreeObject() = default;
    virtual ~TTreeObject() = default;

    uint32_t GetTreeChildCount() override { return 0; }
    IBlockObject* GetTreeChild(uint32_t Index) override { return nullptr; }
    uint8_t GetTreeState() override { return FTreeState; }

protected:
    uint8_t FTreeState = 0;
};

// The object's Clear, then the data-objects provider's OnObjectDeleted (when it exists).
void ClearForDeletion(IBlockObject* Object);

// The nearest ancestor (starting at the parent) whose class info carries the class id, or null. The
// walk ends at the first ancestor that has no class identity.
IBlockObject* GetParentOfClass(IBlockObject* Object, const TVAQClassID* ClassID);

// "[" and each number in ascending order as "%d-", then "]".
UnicodeString FormatIDSet(const std::set<int32_t>& IDs);

// Lists the object vector selected by the unique name (leading "$" ignored; an empty name selects
// the start object) into the list and answers the list's count; without a list answers the
// vector's Size. Answers 0 when the selection is no object vector.
uint32_t ListVectorByUniqueName(IBlockObject* Start, TObjectsList* List, const UnicodeString& Name);

} // namespace Bo_ns
