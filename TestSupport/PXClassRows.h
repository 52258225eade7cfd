// The creator rows a model folder's registration hands over, collected for the folder's tests, and their check
// against the class-id table.
#pragma once

#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXClassRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pxtest {

class TRowCollector : public Pxd_ns::IPXClassRegistrar {
public:
    void Enter(std::span<const Pxd_ns::TPXCreatorRow> Handed) override {
        ++Calls;
        Rows.insert(Rows.end(), Handed.begin(), Handed.end());
    }
    // The names of the rows with a creator, and of those without.
    std::set<std::string> Built() const { return Names(true); }
    std::set<std::string> ToCome() const { return Names(false); }

    std::vector<Pxd_ns::TPXCreatorRow> Rows;
    int Calls = 0;

private:
    std::set<std::string> Names(bool WithCreator) const {
        std::set<std::string> Found;
        for (const Pxd_ns::TPXCreatorRow& Row : Rows)
            if ((Row.Create != nullptr) == WithCreator)
                Found.insert(Row.Name);
        return Found;
    }
};

// Each row names a class of the class-id table, once, under its own qualified name, in the table's order.
inline void ExpectRowsInClassTable(const std::vector<Pxd_ns::TPXCreatorRow>& Rows) {
    const auto Table = Pxd_ns::GetPXClassTable();
    size_t Last = 0;
    std::set<std::string> Seen;
    for (const Pxd_ns::TPXCreatorRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        size_t Index = Table.size();
        for (size_t Each = 0; Each < Table.size(); ++Each)
            if (std::string(Table[Each].Name) == Row.Name)
                Index = Each;
        ASSERT_LT(Index, Table.size());
        EXPECT_GE(Index, Last);
        Last = Index;
        EXPECT_TRUE(Seen.insert(Row.Name).second);
        const std::string Qualified = Row.QualifiedName;
        EXPECT_EQ(Qualified.substr(Qualified.find("::") + 2), Row.Name);
    }
}

} // namespace pxtest
