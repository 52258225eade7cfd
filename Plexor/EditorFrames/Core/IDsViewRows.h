// The rows of the audio and logic IDs view: the row record, the filters that walk the provider lists into row lists
// (range rows with gap rows, id rows, audio providers by direction), the texts of the audio trees, the lists of one
// view and the relocation of a device's logic-provider range.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQPXData/Ids/APIDRegister.h"
#include "VAQPXData/Ids/PXProviderIDs.h"
#include "VAQPXData/Intf/AudioIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace Bo_ns {
class IVAQClass;
}

namespace Pxd_ns {
class IBaseDevice;
class IPXProject;
} // namespace Pxd_ns

namespace Editorframes_ns {

// One row of a list tree: seven column texts and, for the own row of a device's logic-provider range, the provider.
struct TTreeText {
    std::array<UnicodeString, 7> Text;
    Bo_ns::IVAQClass* Provider = nullptr;
};

// A list of rows; rows keep their address while the list grows (tree nodes point at them).
using TTreeRows = std::deque<TTreeText>;
using TLogicList = Pxd_ns::TPXProviderIDs<Pxd_ns::ILogicProviderID*>;
using TPotList = Pxd_ns::TPXProviderIDs<Pxd_ns::IPotProviderID*>;
using TAudioList = Pxd_ns::TPXProviderIDs<Pxd_ns::IAudioIDProvider*>;

// The device's name, "" without one.
UnicodeString IDsDeviceName(Pxd_ns::IBaseDevice* Device);

// Range rows with gap rows: a free run before a range gets a row of its own unless it is one id long; nothing
// follows the last range. The expected base starts at 1 and runs in 16 bits.
class TRangeRowsFilter {
protected:
    TRangeRowsFilter(TTreeRows& Rows, const char16_t* GapType, bool Unsigned)
        : FRows(Rows), FGapType(GapType), FUnsigned(Unsigned) {}
    void AddRange(const UnicodeString& Device, const UnicodeString& Type, uint16_t Base, uint16_t Count,
                  Bo_ns::IVAQClass* Provider);

private:
    TTreeRows& FRows;
    const char16_t* FGapType;
    bool FUnsigned;
    uint16_t FExpected = 1;
};

class TFilterDevLIDRanges : public TLogicList::IListFilter, TRangeRowsFilter {
public:
    explicit TFilterDevLIDRanges(TTreeRows& Rows) : TRangeRowsFilter(Rows, u"-- not used --", true) {}
    bool Test(Pxd_ns::ILogicProviderID* Provider) override;
};

class TFilterGLobalLPIDRanges : public TLogicList::IListFilter, TRangeRowsFilter {
public:
    explicit TFilterGLobalLPIDRanges(TTreeRows& Rows) : TRangeRowsFilter(Rows, u"-- not used --", true) {}
    bool Test(Pxd_ns::ILogicProviderID* Provider) override;
};

class TFilterDevPPIDRanges : public TPotList::IListFilter, TRangeRowsFilter {
public:
    explicit TFilterDevPPIDRanges(TTreeRows& Rows) : TRangeRowsFilter(Rows, u"---", false) {}
    bool Test(Pxd_ns::IPotProviderID* Provider) override;
};

// One row per element.
class TFilterDevLIDs : public TLogicList::IListFilter {
public:
    explicit TFilterDevLIDs(TTreeRows& Rows, bool Global = false) : FRows(Rows), FGlobal(Global) {}
    bool Test(Pxd_ns::ILogicProviderID* Provider) override;

private:
    TTreeRows& FRows;
    bool FGlobal;
};

class TFilterGLobalLIDs : public TFilterDevLIDs {
public:
    explicit TFilterGLobalLIDs(TTreeRows& Rows) : TFilterDevLIDs(Rows, true) {}
};

class TFilterDevPIDs : public TPotList::IListFilter {
public:
    explicit TFilterDevPIDs(TTreeRows& Rows) : FRows(Rows) {}
    bool Test(Pxd_ns::IPotProviderID* Provider) override;

private:
    TTreeRows& FRows;
};

// The providers of one direction (0 sources, 1 sinks) without nested providers. The target must not be the walked
// register: the walk holds its lock while the filter appends (Walk refuses the pair with an exception).
class TFilterDevAPIDRanges : public TAudioList::IListFilter {
public:
    TFilterDevAPIDRanges(TAudioList& Target, int32_t Direction) : FTarget(Target), FDirection(Direction) {}
    bool Test(Pxd_ns::IAudioIDProvider* Provider) override;
    void Walk(TAudioList& Register);

private:
    TAudioList& FTarget;
    int32_t FDirection;
};

// The texts of an audio id tree's node (Device, Type, Address, Name): a root node shows the provider's id 0, a
// child node (Child >= 0) the id at its index. The device is the project's device of the id's device number.
TTreeText AudioIDRow(Pxd_ns::IPXProject* Project, Pxd_ns::IAudioIDProvider* Provider, int32_t Child);
// The number of children of a root node: none for a provider of one id, else by format (a range: its size).
uint32_t AudioIDChildCount(Pxd_ns::IAudioIDProvider* Provider);
// The texts of a range record (Device, Type, Base, Range).
TTreeText AudioRangeRow(const Pxd_ns::TAPIDRangeNodeData& Range);

// The lists of one view. A rebuild empties a list before it fills it; the tree shows a list only once it is
// complete.
struct TIDsViewLists {
    TTreeRows LogicRanges, LogicIDs, PotRanges, PotIDs;
    std::array<TAudioList, 2> Providers;
    std::array<std::vector<Pxd_ns::TAPIDRangeNodeData>, 2> AudioRanges;

    void Clear();
    // The project's global logic ranges and ids and every device's; range rows from level 1.
    void RebuildLogic(Pxd_ns::IPXProject* Project, uint32_t Level);
    void RebuildPot(Pxd_ns::IPXProject* Project, uint32_t Level);
    void RebuildAudio(Pxd_ns::IPXProject* Project, uint32_t Level);
};

// Walks the list with the filter: the elements are read under the list's shared lock, the filter sees them after it
// is released. A provider's texts ask the registry that holds it, and the lock is not re-entrant: a filter that
// formatted inside the walk would wait on the lock its own walk holds.
template <typename T>
void WalkReleased(Pxd_ns::TPXProviderIDs<T>& List, typename Pxd_ns::TPXProviderIDs<T>::IListFilter& Filter) {
    struct TCollect : Pxd_ns::TPXProviderIDs<T>::IListFilter {
        std::vector<T> Elements;
        bool Test(T Element) override {
            Elements.push_back(Element);
            return false;
        }
    } Collect;
    List.Filter(Collect);
    for (T Element : Collect.Elements)
        if (Filter.Test(Element))
            return;
}

// The devices of the project in its device order.
std::vector<Pxd_ns::IBaseDevice*> IDsViewDevices(Pxd_ns::IPXProject* Project);

// Moving a device's logic-provider range to another base.
enum class TRelocateResult { NoProvider, NotDevice, Cancelled, OutOfRange, InUse, Moved };
// Asks for the new base (caption, prompt, value in and out; false: cancelled).
using TRelocateAsk =
    std::function<bool(const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value)>;
// The message of a refusal ("" for none).
UnicodeString RelocateMessage(TRelocateResult Result);
// Reads an answer: a number, else -1.
int64_t RelocateAnswerValue(const UnicodeString& Text);
// The move, as one undo step "Change LogicProvider Address" of the provider's owner; every refusal leaves the
// provider unchanged.
TRelocateResult RelocateLogicProvider(Pxd_ns::ILogicProviderID* Provider, const TRelocateAsk& Ask);

} // namespace Editorframes_ns
