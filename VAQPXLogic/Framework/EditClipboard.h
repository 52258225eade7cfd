// TVAQEditClipboard: the process-wide edit clipboard of the controllers: objects of one controller kind copied or cut,
// with their description, change stamp and per-controller paste verdicts.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/ObjectList.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace Bo_ns {
class IBlockObject;
class IVAQEditObject;
} // namespace Bo_ns

namespace EC_ns {

class TVAQEditControllerBase;

// Fill modes of the clipboard.
enum : uint8_t {
    ecmNone = 0,
    ecmCopy = 3,
    ecmCut = 5,
};

class TVAQEditClipboard {
public:
    TVAQEditClipboard() = default;
    TVAQEditClipboard(const TVAQEditClipboard&) = delete;
    TVAQEditClipboard& operator=(const TVAQEditClipboard&) = delete;

    // Adds the object; another mode or a controller of another kind empties the clipboard first.
    void Add(TVAQEditControllerBase* Source, Bo_ns::IVAQEditObject* Object, uint8_t Mode);
    // Empties the clipboard, then adds each selected object of the controller; whether any was added.
    bool FillFrom(TVAQEditControllerBase* Source, uint8_t Mode);
    void Clear();

    size_t Count() const noexcept { return FObjects.size(); }
    bool IsEmpty() const noexcept { return FObjects.empty(); }
    uint8_t GetMode() const noexcept { return FMode; }
    uint32_t GetKind() const noexcept { return FKind; }
    Bo_ns::IBlockObject* GetSourceContext() const noexcept { return FSourceContext; }
    TVAQEditControllerBase* GetSource() const noexcept { return FSource; }
    const Bo_ns::TObjectsList& GetObjects() const noexcept { return FObjects; }
    // Copies the entries into the list, leaving out every object that was an element (or a stored value) of the source
    // context when it was added and is no longer (an undo may have removed it); the test compares addresses only, so
    // a gone object is never touched.
    void ListLiveObjects(Bo_ns::TObjectsList& Objects) const;
    // The one object's label in double quotes, or "(%d Elements)".
    UnicodeString GetDescription() const;
    // "Copy/Paste " or "Cut/Paste ".
    UnicodeString GetPasteCaption() const;
    // Changes with every change of the content.
    uint64_t GetStamp() const noexcept { return FStamp; }

    // The verdict a controller stored for the current content.
    bool FindVerdict(const TVAQEditControllerBase* Controller, bool& Verdict) const;
    void StoreVerdict(const TVAQEditControllerBase* Controller, bool Verdict);

    // Drops the objects at or below the object, and the source context with its elements (block objects or values)
    // when it is among them.
    void DropReferencesBelow(Bo_ns::IBlockObject* Object);
    // The controller goes away: forget it as source and its verdict.
    void ForgetController(const TVAQEditControllerBase* Controller);

private:
    void Changed();
    // Leaves out the objects that ListLiveObjects leaves out; whether any went.
    bool PruneGone();

    Bo_ns::TObjectsList FObjects;
    uint8_t FMode = ecmNone;
    uint32_t FKind = 0;
    Bo_ns::IBlockObject* FSourceContext = nullptr;
    TVAQEditControllerBase* FSource = nullptr;
    uint64_t FStamp = 0;
    std::map<const TVAQEditControllerBase*, bool> FVerdicts;
};

// The process's edit clipboard, made on first use when Create is set (else null until then).
TVAQEditClipboard* GetEditClipboard(bool Create);

} // namespace EC_ns
