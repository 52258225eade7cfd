// TCtrlHWPartsTree: the hardware parts of the database below a root key as a tree of groups and parts, listed a level
// at a time, with names, description lines, status icons and preview pictures drawn one per timer tick, the filter to
// the parts the host allows, and part drags onto the hardware views. Its init object TCtrlHWPartsTreeInit.
#pragma once

#include "Platform/Graphics.h"
#include "VAQPXLogic/Framework/ECInit.h"
#include "VAQPXLogic/Framework/EditControllerBranches.h"
#include "VAQPXLogic/Framework/ViewInterfaces.h"
#include "VAQPXLogic/IOUnits/UnitDragObject.h"
#include "VAQPXLogic/IOUnits/UnitPartsBrowse.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Hwinfo_ns {
class IHWInfoDB;
class IHWDBQueries;
} // namespace Hwinfo_ns
namespace Px_ctrls {
class TCtrlHWPartData;
}

namespace Pxd_ns {

class IVAQPartPictureMaker;

inline constexpr uint32_t CtrlHWPartsTreeKind = 0x01120050;

// The root key of the catalogue node shown as the root.
class TCtrlHWPartsTreeInit : public EC_ns::TVAQEditCtrlBaseInit {
public:
    explicit TCtrlHWPartsTreeInit(EC_ns::TVAQViewControl* ViewControl = nullptr, const UnicodeString& RootKey = {})
        : TVAQEditCtrlBaseInit(ViewControl), RootKey(RootKey) {}
    UnicodeString RootKey;
};

// A list of pictures the view shows by index, with a stamp that changes with every change.
class TPartsTreeImages : public EC_ns::IECImageSource {
public:
    explicit TPartsTreeImages(Platform::TColor Transparent = Platform::clNone) : FTransparent(Transparent) {}
    int32_t GetImageCount() override { return int32_t(FImages.size()); }
    const Platform::TBitmap* GetImage(int32_t Index) override;
    Platform::TColor GetTransparentColor() override { return FTransparent; }
    uint64_t GetChangeStamp() override { return FStamp; }
    // Appends the picture; its index.
    int32_t Add(std::unique_ptr<Platform::TBitmap> Picture);
    void Clear();

private:
    std::vector<std::unique_ptr<Platform::TBitmap>> FImages;
    Platform::TColor FTransparent;
    uint64_t FStamp = 0;
};

// The picture cache: part id -> picture index, and the part ids whose pictures are still to be drawn, smallest first.
struct TCtrlHWPartsTreeData {
    std::map<uint32_t, int32_t> Pictures;
    std::set<uint32_t> Pending;
};

class TCtrlHWPartsTree : public EC_ns::TVAQEditControllerBlockObject, public TVAQPartsBrowseViewInterf {
public:
    static constexpr int32_t PictureHeight = 120;
    static constexpr int32_t DescribedRowHeight = 36;
    static constexpr int32_t PlainRowHeight = 18;
    static constexpr UINT PictureTimerMs = 100;
    static constexpr UINT_PTR PictureTimerID = 1;
    // The status line's icon stands two text lines below the top of the row.
    static constexpr int32_t StatusIconLine = 2;

    TCtrlHWPartsTree(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TCtrlHWPartsTree() override;

    uint32_t GetControllerKind() override { return CtrlHWPartsTreeKind; }
    void* GetInterface(const Bo_ns::TVAQClassID& InterfaceID) override;

    // ---- the browse view
    // Copies the parts; the view is refreshed unless the controller is off.
    void SetCompatibleParts(const TPartIDModeIDs& Parts) override;
    // The parts listed so far, each once per listing of its level.
    TPartIDModeIDs GetParts() override { return FShownParts; }
    void SetCallback(TVAQPartsBrowseViewCBInterf*) override {}
    void ShowError(const UnicodeString&) override {}
    // A new root key refills the rows unless the controller is off; whether it changed.
    bool SetRootKey(const UnicodeString& RootKey);
    const UnicodeString& GetRootKey() const noexcept { return FRootKey; }

    // ---- state the host and the view read
    Hwinfo_ns::IHWInfoDB* GetDatabase() const noexcept { return FDatabase; }
    bool GetShowDescriptions() const noexcept { return FShowDescriptions; }
    bool GetCompatibleOnly() const noexcept { return FCompatibleOnly; }
    const TCtrlHWPartsTreeData& GetPictureCache() const noexcept { return FData; }
    TPartsTreeImages& Pictures() noexcept { return FPictures; }
    // The item-status icons, by a part's status value (the host fills them).
    TPartsTreeImages& StatusImages() noexcept { return FStatusImages; }
    bool IsPictureTimerOn() const noexcept { return FTimerOn; }
    // One turn of the picture timer: draws the smallest pending part's picture.
    void DrawNextPicture();

    // ---- view hooks
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Column 0 of a part: its picture's index; a part without a picture is queued and answers -1 until it is drawn.
    int32_t GetIndexHook(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    int32_t GetRowHeight(int32_t Row, int32_t DefaultHeight) override;
    bool GetRowPaint(int32_t Row, bool Selected, EC_ns::TECRowPaint& Paint) override;
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;

    // ---- drags
    EC_ns::TVAQEditCtrlDragObject* CreateDragObject(EC_ns::TVAQViewControl* Sender) override;
    // The first selected part goes into the unit drag object with its mode and, once drawn, its picture.
    void PrepareDragObjects(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void AcceptDrop(EC_ns::TVAQEditCtrlDragObject* DragObject) override;
    void DoEndDrag(EC_ns::TVAQEditCtrlDragObject* DragObject, bool Dropped) override;
    // The picture of the drag's part (null when none was drawn).
    const Platform::TBitmap* GetDragPicture() const noexcept { return FDragImages.Picture; }

protected:
    void DoInitOptions() override;
    void RegisterActions() override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    bool HasChildren(const Bo_ns::TListObject& Row) override;
    bool CanSelectObject(Bo_ns::IVAQEditObject* Object) override;
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    void DoHandleECMsg(EC_ns::TECMessage& Message) override;

private:
    // The drag image: the part's picture when it was drawn.
    struct TPartDragImages : EC_ns::TUnitDragImages {
        const Platform::TBitmap* Picture = nullptr;
        int32_t Index = -1;
    };
    // The compatible parts by key: open addressing with linear probing in a table at most two thirds full, each slot
    // the key itself, so that a row's check reads one slot (or the few after it on the same cache line) of one array.
    class TPartKeySet {
    public:
        TPartKeySet() : FStamp(NewStamp()) {}
        // The keys of the parts; a part listed twice is kept once.
        void Assign(const TPartIDModeIDs& Parts);
        bool Contains(uint32_t PartID, uint32_t ModeID, const void* Record) const noexcept {
            if (FKeys == 0)
                return false;
            const uint64_t Ids = IdsOf(PartID, ModeID);
            const uintptr_t Address = reinterpret_cast<uintptr_t>(Record);
            const size_t Mask = FSlots.size() - 1;
            for (size_t Slot = SlotOf(Ids, Address);; Slot = (Slot + 1) & Mask) {
                const TSlot& Here = FSlots[Slot];
                if (Here.Ids == Ids && Here.Record == Address)
                    return true;
                if (Here.Record == FreeRecord)
                    return false;
            }
        }
        // Empties the set; its table is kept for the next set.
        void Clear() noexcept;
        // A number that no other set or content of a set in the process had: the rows keep their answers under it.
        uint64_t Stamp() const noexcept { return FStamp; }

    private:
        // A part's ids and its record's address; a free slot holds the address 1, which no record has.
        struct TSlot {
            uint64_t Ids = 0;
            uintptr_t Record = FreeRecord;
        };
        static constexpr uintptr_t FreeRecord = 1;

        static uint64_t IdsOf(uint32_t PartID, uint32_t ModeID) noexcept { return (uint64_t(PartID) << 32) | ModeID; }
        size_t SlotOf(uint64_t Ids, uintptr_t Record) const noexcept {
            // The ids and the record's address mixed, then the top bits of a Fibonacci product.
            const uint64_t Mixed = Ids ^ (uint64_t(Record) * 0xC2B2AE3D27D4EB4Full);
            return size_t((Mixed * 0x9E3779B97F4A7C15ull) >> FShift);
        }
        static uint64_t NewStamp() noexcept;

        std::vector<TSlot> FSlots;
        // The keys held (0: the slots are not read).
        size_t FKeys = 0;
        unsigned FShift = 63;
        uint64_t FStamp;
    };

    static Px_ctrls::TCtrlHWPartData* NodeOf(Bo_ns::IVAQEditObject* Row);
    Px_ctrls::TCtrlHWPartData* NodeOfRow(int32_t Row) const;
    // Looks the row's part up among the compatible parts and keeps the answer in the row.
    bool AskCompatible(Px_ctrls::TCtrlHWPartData& Node);
    Hwinfo_ns::IHWDBQueries* Queries() const;
    // The picture index of the part, or -1; a part without one is queued and the timer started.
    int32_t PictureOf(uint32_t PartID, bool Queue);
    void SetTimer(bool On);
    // The rows again when a view shows them and the controller is not off.
    void RefillWhenShown();
    // Forgets every part record of the database that goes.
    void ForgetParts();

    TCtrlHWPartsTreeData FData;
    // Parts whose picture could not be drawn: their rows ask again only once they are listed anew, so that a view
    // repainted after a turn does not queue the same failure every turn.
    std::set<uint32_t> FUndrawable;
    UnicodeString FRootKey;
    Hwinfo_ns::IHWInfoDB* FDatabase = nullptr;
    TPartIDModeIDs FShownParts;
    TPartIDModeIDs FCompatibleParts;
    TPartKeySet FCompatibleSet;
    TPartsTreeImages FPictures;
    TPartsTreeImages FStatusImages;
    std::unique_ptr<IVAQPartPictureMaker> FPainter;
    TPartDragImages FDragImages;
    bool FTimerOn = false;
    bool FShowDescriptions = true;
    bool FCompatibleOnly = true;
};

} // namespace Pxd_ns
