// TBOVecWrapACIPots: the I/O unit's list "ACI", a read-only view of the pots of its pot providers of kind 2.
#pragma once

#include "VAQPXData/Base/PXObjectVec.h"

#include <cstdint>

namespace Pxd_ns {

class IPotProviderID;
class TPotProviderIDs;

// The elements are not held by the list: element i is the pot of the i-th provider of kind 2 in the
// providers' order, and by id the pot of the provider at that offset of the unit's encoder block (null
// where there is no such provider or the device has no pot at its address). The pots belong to the
// device's pot list and the providers to the unit; the list neither owns nor deletes any of them, and
// it refuses to insert, move or delete. It stores what an empty list stores: writing hands the filter
// no element, and a stored list that is read is dropped.
class TBOVecWrapACIPots : public TPXObjectVec {
public:
    static constexpr int32_t PotKind = 2;
    static constexpr uint32_t BlockID = 16;

    TBOVecWrapACIPots(TPotProviderIDs& Providers, Bo_ns::IBlockObject* Parent);
    ~TBOVecWrapACIPots() override;

    // ---- the view
    uint32_t Size() override;
    Bo_ns::IBlockObject* GetByIndex(uint32_t Index) override;
    Bo_ns::IBlockObject* GetByID(uint32_t ID) override;
    int32_t GetIndexOf(Bo_ns::IBlockObject* Element) override;
    int32_t GetIndexByID(uint32_t ID) override;

    // ---- refused: nothing is made, moved, taken out or deleted
    Bo_ns::IBlockObject* Add(uint32_t) override { return nullptr; }
    Bo_ns::IBlockObject* InsertElem(uint32_t, Bo_ns::IBlockObject*, bool) override { return nullptr; }
    void Resize(uint32_t) override {}
    bool Move(uint32_t, uint32_t, uint32_t) override { return false; }
    void Delete(uint32_t) override {}
    void Delete(Bo_ns::IBlockObject*) override {}
    void DeleteByID(uint32_t) override {}
    uint32_t RemoveIf(Bo_ns::TBOElementCallback, uint32_t) override { return 0; }
    void Sort(uint32_t) override {}

    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;

private:
    static Bo_ns::IBlockObject* PotOf(IPotProviderID* Provider);

    TPotProviderIDs& FProviders;
};

} // namespace Pxd_ns
