// Class identity: IVAQClass, the class info TVAQClassInfo it points to, and the create and type-hook function types.
#pragma once

#include <atomic>

#include "VAQData/Core/VAQClassID.h"
#include "VAQData/Core/VAQVarParam.h"

#include <cstdint>

namespace Bo_ns {

class IBlockObject;
class IVAQClass;
class IVAQPropertyManager;
class TBaseVAQDataTypeDef;
class TVAQClassInfo;

// Creates an object of one class under the given parent (null allowed). The class info pointer
// may be null; value classes build their class identity from it, block-object classes ignore it
// and write their own class id into their class info once constructed. The caller owns the result.
using TVAQClassCreateFunc = IVAQClass* (*)(IBlockObject* parent, TVAQClassInfo*& classInfo);

// Optional setup of a class whose objects can be the type of a property: fills the class info's
// parameters from the data-type definition, the owner passed through by the caller, and the
// declaring property source (null allowed). Answers whether the class info may be used.
using TVAQClassTypeHook = bool (*)(const TBaseVAQDataTypeDef* definition, IBlockObject* owner,
                                   IVAQPropertyManager* source, TVAQClassInfo* classInfo);

// Flag bits of a class info. The two low bits give its kind: 0 new (not yet handed over),
// 1 shared (its maker keeps it), 2 owned by exactly one class identity, 3 shared and just marked.
// A constant class info (class id only, no parameters) is one per class id for the whole process
// (GetConstantClassInfo): it is shared by every object of that class, is never freed and never
// changes; an object that changes its class info first gets its own (IVAQClass::OwnClassInfo).
enum : uint8_t {
    cifShared = 0x01,
    cifOwned = 0x02,
    cifTemporary = 0x04, // the value made with it is temporary
    cifConstant = 0x08,  // the process-wide class info of its class id; always marked shared too
};

// The class id and the construction parameters with which an object was made.
class TVAQClassInfo : public TVAQVarParam {
public:
    // Copies parameters and class id; flags 0 (new).
    TVAQClassInfo(const TVAQClassInfo& other);
    explicit TVAQClassInfo(const TVAQClassID* classID, const TVAQVarParam& params = TVAQVarParam(), uint8_t flags = 0);
    TVAQClassInfo& operator=(const TVAQClassInfo&) = delete; // use Assign: flags must stay
    ~TVAQClassInfo() override;

    // Replaces class id and parameters by those of the other; flags stay.
    void Assign(const TVAQClassInfo& other);
    // Same 16 class-id bytes, same parameter count, first four parameters pairwise equal.
    bool operator==(const TVAQClassInfo& other) const noexcept;
    bool operator!=(const TVAQClassInfo& other) const noexcept { return !(*this == other); }

    const TVAQClassID* GetClassID() const noexcept { return classID_; }
    void SetClassID(const TVAQClassID* classID) noexcept {
        CheckChangeable("SetClassID");
        classID_ = classID ? classID : &EmptyClassID;
    }
    const TVAQVarParam& GetParams() const noexcept { return *this; }
    void SetParams(const TVAQVarParam& params);

    // A shared class info is read by the identities of objects made on several threads at once,
    // so its flags are read and changed atomically.
    void SetFlag(uint8_t mask, bool on) noexcept {
        CheckChangeable("SetFlag");
        if (on)
            flags_.fetch_or(mask, std::memory_order_relaxed);
        else
            flags_.fetch_and(uint8_t(~mask), std::memory_order_relaxed);
    }
    bool TestFlag(uint8_t mask) const noexcept { return (flags_.load(std::memory_order_relaxed) & mask) != 0; }
    uint8_t GetFlags() const noexcept { return flags_.load(std::memory_order_relaxed); }
    bool IsConstant() const noexcept { return TestFlag(cifConstant); }

private:
    // Checked builds stop the process when a constant class info is about to change: every object of
    // its class would change with it. Such a caller must change its object's own class info instead.
    void CheckChangeable(const char* operation) const noexcept {
#ifdef VAQ_LOCK_CHECKS
        if (IsConstant())
            ConstantChanged(operation);
#endif
    }
    [[noreturn]] void ConstantChanged(const char* operation) const noexcept;

    const TVAQClassID* classID_;
    std::atomic<uint8_t> flags_;
};

// The constant class info of the class id (null: the empty class id), made on first use and kept for
// the life of the process. Any thread may ask at any time; a known class id is found without a lock.
// Null only when the table of constant class infos is full (then callers make a class info of their own).
TVAQClassInfo* GetConstantClassInfo(const TVAQClassID* classID);

// Class identity: the first base of nearly every data class. Holds its class info, never null.
class IVAQClass {
public:
    // The constant class info of that class id.
    explicit IVAQClass(const TVAQClassID* classID);
    // Uses the given class info unless another identity owns it (kind 2), then a copy; a null
    // class info gives a fresh one with the empty class id. Owns it unless it is shared (a constant
    // one is shared).
    explicit IVAQClass(TVAQClassInfo* classInfo);
    // Shares the other's class info when it is shared (kind 1, also a constant one), else copies it.
    IVAQClass(const IVAQClass& other);
    // Copies class id and parameters of the other's class info into this one (flags stay). A
    // constant class info is not changed: this object takes the other's constant one, the constant
    // one of its class id when it has no parameters, else a copy of its own.
    IVAQClass& operator=(const IVAQClass& other);
    // Frees the class info unless it is shared or constant.
    virtual ~IVAQClass();

    virtual TVAQClassInfo* GetClassInfo() const { return classInfo_; }
    // Takes the source's content; true when it did. Base: false.
    virtual bool Assign(IVAQClass* source) { return false; }
    // A new object of the same class made through the class broker; deepCopy is 4 for a deep
    // copy, 0 otherwise. The caller owns the result. Base: null.
    virtual IVAQClass* Clone(uint8_t deepCopy = 0) { return nullptr; }
    // Whether Clone makes copies. Base: false.
    virtual bool IsCloneable() const { return false; }
    bool GetClassTrait() const { return IsCloneable(); }

    // Overwrites class id and parameters of the class info this object holds (shared or not). A
    // constant class info is replaced instead: by the constant one of the class id when there are no
    // parameters, else by a class info of this object's own.
    void SetClassInfo(const TVAQClassID* classID, const TVAQVarParam& params = TVAQVarParam());
    // Changes only the class id, in the same way (parameters stay).
    void SetClassID(const TVAQClassID* classID);
    // The class info to change in place: a constant one is first replaced by an own copy. Any other
    // is answered as it is (a shared one stays shared, as before).
    TVAQClassInfo* OwnClassInfo();

private:
    void Adopt(TVAQClassInfo* classInfo);

    TVAQClassInfo* classInfo_ = nullptr;
};

} // namespace Bo_ns
