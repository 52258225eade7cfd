// Tests of the unit's version patches: each command over the moments of a database update, the version and moment
// tests, unknown commands, buffers that nothing filled, two stores under one id, a remote unit deleted between the
// moments, and the buffer's ownership of stored settings.
#include "UnitLifecycleTestSupport.h"

namespace unitpatchtests {

namespace {

using namespace unitlifetest;

using UnitPatches = UnitLifeTest;

// The moments of a database update from version A to B, with one buffer.
void UpdateMoments(TIOUnit* Unit, TObjectsList& Buffer) {
    Unit->PerformPatches(Unit->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchBeforeUpdate, Buffer);
    Unit->PerformPatches(Unit->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchAfterUpdate, Buffer);
}

TEST_F(UnitPatches, EachCommandStoresAtTheFirstMomentAndRestoresAtTheSecond) {
    struct TCase {
        const char* Name;
        uint32_t Type;
        // Before the first moment, between the moments (the update's own changes), after the second.
        std::function<void(TIOUnit*, TIOUnit*)> Before, Between, Check;
    };
    const TCase Cases[] = {
        {"store and restore a connection", LifeStoreConnType,
         [](TIOUnit* U, TIOUnit* P) { ASSERT_TRUE(U->ConnectPort(1, P, 2, false)); },
         [](TIOUnit* U, TIOUnit*) { ASSERT_TRUE(U->DisconnectPort(1)); },
         [](TIOUnit* U, TIOUnit* P) {
             EXPECT_EQ(P->GetConnectedUnit(2), static_cast<IIOUnit*>(U));
             EXPECT_EQ(U->GetPortOf(P), 1);
         }},
        {"store and restore channel settings", LifeSettingsType,
         [](TIOUnit* U, TIOUnit*) { Channel(U, 0)->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Mine"))); },
         [](TIOUnit* U, TIOUnit*) { Channel(U, 0)->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Lost"))); },
         [](TIOUnit* U, TIOUnit*) { EXPECT_EQ(Channel(U, 0)->GetOwnLabel().GetText(), u"Mine"); }},
        {"disconnect and reconnect at another port", LifeRememberType,
         [](TIOUnit* U, TIOUnit* P) { ASSERT_TRUE(U->ConnectPort(2, P, 1, false)); },
         [](TIOUnit* U, TIOUnit*) { EXPECT_EQ(U->GetConnectedUnit(2), nullptr); },
         [](TIOUnit* U, TIOUnit* P) {
             EXPECT_EQ(U->GetConnectedUnit(2), nullptr);
             EXPECT_EQ(U->GetConnectedUnit(3), static_cast<IIOUnit*>(P));
             EXPECT_EQ(P->GetConnectedUnit(1), static_cast<IIOUnit*>(U));
         }},
        {"set the mode on exactly equal bits, without a rebuild", LifeModeType, [](TIOUnit*, TIOUnit*) {},
         [](TIOUnit* U, TIOUnit*) { EXPECT_EQ(U->GetModeBits(), 3u); },
         [](TIOUnit* U, TIOUnit*) {
             EXPECT_EQ(U->GetModeBits(), 3u);
             EXPECT_EQ(U->GetChannels()->Size(), 3u) << "no channel rebuild";
         }},
        {"disconnect a port", LifeDisconnectType,
         [](TIOUnit* U, TIOUnit* P) { ASSERT_TRUE(U->ConnectPort(4, P, 4, false)); },
         [](TIOUnit* U, TIOUnit*) { EXPECT_EQ(U->GetConnectedUnit(4), nullptr); },
         [](TIOUnit*, TIOUnit* P) { EXPECT_EQ(P->GetConnectedUnit(4), nullptr); }},
        {"switch SRC of a group whose mode and state match", LifeSRCType, [](TIOUnit*, TIOUnit*) {},
         [](TIOUnit* U, TIOUnit*) { EXPECT_EQ(U->GetGroupSRCState(2), 1); },
         [](TIOUnit* U, TIOUnit*) { EXPECT_EQ(Channel(U, 0)->GetPropValue<uint32_t>(u"SRC"), 0u); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TIOUnit* U = Unit(10, Case.Type);
        TIOUnit* P = Unit(20, LifePeerType);
        Case.Before(U, P);
        TObjectsList Buffer;
        U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchBeforeUpdate, Buffer);
        Case.Between(U, P);
        U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchAfterUpdate, Buffer);
        Case.Check(U, P);
        Device->Units->DeleteAll();
    }
}

TEST_F(UnitPatches, ModeCommandNeedsExactlyEqualBits) {
    TIOUnit* U = Unit(10, LifeModeType, 5);
    TObjectsList Buffer;
    UpdateMoments(U, Buffer);
    EXPECT_EQ(U->GetModeBits(), 5u);
}

TEST_F(UnitPatches, VersionsMomentsAndUnknownCommandsOfATypeChange) {
    vaqtest::TLogCapture Log(0x2006);
    TIOUnit* U = Unit(10, LifeOddType);
    TObjectsList Buffer;
    // A type change passes the current data version and all bits above as its range.
    U->PerformPatches(U->GetPartInfo(), LifeVersionA, 0xFFFFFFFF, TIOUnit::PatchBeforeType, Buffer);
    // 1 -> 3 by the record of every step, 3 -> 7 by the moment 0x10003; the range ending below all bits is skipped
    // with its warning, the record of moment 2 without a line.
    EXPECT_EQ(U->GetModeBits(), 7u);
    EXPECT_EQ(Log.With(u"Patch skipped: Version range 00000000-0a020000 not covered").size(), 1u);
    EXPECT_EQ(Log.With(u"Patch skipped").size(), 1u);
    for (const char16_t* Text : {u"Patch failed unknown command type: 0", u"Patch failed unknown command type: 10",
                                 u"Patch failed unknown command type: -1"})
        EXPECT_EQ(Log.With(Text).size(), 1u) << UnicodeString(Text).ToUtf8();
    EXPECT_EQ(Log.With(u"Patch applied: Type 1 OldValue(1)->NewValue(3)").size(), 1u);
    // The restores of buffer 99 found nothing and did nothing.
    EXPECT_TRUE(Buffer.empty());
    EXPECT_TRUE(Log.With(u"Got NO remote unit").empty());
    EXPECT_TRUE(Log.With(u"Restore Connection").empty());
}

TEST_F(UnitPatches, TwoStoresUnderOneIdRestoreTheFirst) {
    TIOUnit* U = Unit(10, LifeTwiceType);
    TIOUnit* P1 = Unit(20, LifePeerType);
    TIOUnit* P2 = Unit(21, LifePeerType);
    ASSERT_TRUE(U->ConnectPort(1, P1, 3, false));
    ASSERT_TRUE(U->ConnectPort(2, P2, 3, false));
    TObjectsList Buffer;
    U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchBeforeUpdate, Buffer);
    ASSERT_EQ(Buffer.size(), 2u);
    U->RemoveConnects();
    U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchAfterUpdate, Buffer);
    EXPECT_EQ(P1->GetConnectedUnit(3), static_cast<IIOUnit*>(U));
    EXPECT_EQ(P2->GetConnectedUnit(3), nullptr);
}

TEST_F(UnitPatches, RestoreThroughAHubOfKind12TakesTheHubsOtherPort) {
    TIOUnit* U = Unit(10, LifeStoreConnType);
    TIOUnit* P = Unit(20, LifePeerType);
    TIOUnit* Hub = Unit(30, LifeHubType);
    ASSERT_TRUE(U->ConnectPort(1, P, 2, false));
    TObjectsList Buffer;
    U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchBeforeUpdate, Buffer);
    ASSERT_TRUE(U->DisconnectPort(1));
    // The hub now sits at the remote port with its port 255: the restore goes to the hub's port 1.
    ASSERT_TRUE(Hub->ConnectPort(255, P, 2, false));
    U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchAfterUpdate, Buffer);
    EXPECT_EQ(Hub->GetConnectedUnit(1), static_cast<IIOUnit*>(U));
    EXPECT_EQ(P->GetConnectedUnit(2), static_cast<IIOUnit*>(Hub));
}

TEST_F(UnitPatches, AReconnectToARemoteUnitDeletedBetweenTheMomentsOnlyLogs) {
    vaqtest::TLogCapture Log(0x2006);
    TIOUnit* U = Unit(10, LifeRememberType);
    TIOUnit* P = Unit(20, LifePeerType);
    ASSERT_TRUE(U->ConnectPort(2, P, 1, false));
    TObjectsList Buffer;
    U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchBeforeUpdate, Buffer);
    ASSERT_EQ(Buffer.size(), 1u);
    Device->Units->Delete(static_cast<TPXObject*>(P));
    U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchAfterUpdate, Buffer);
    EXPECT_EQ(Log.With(u"TIOUnit::PerformPatches  - unit-id(10) unit-type(7113), Got NO remote unit to reconnect for "
                       u"Port-Old/New/Remote(2/3/1)")
                  .size(),
              1u);
    EXPECT_EQ(U->GetConnections()->Size(), 0u);
}

TEST_F(UnitPatches, RecordsNamingMissingSubUnitsPortsAndChannelsChangeNothing) {
    vaqtest::TLogCapture Log(0x2006);
    TIOUnit* U = Unit(10, LifeMissingType);
    TIOUnit* P = Unit(20, LifePeerType);
    ASSERT_TRUE(U->ConnectPort(1, P, 2, false));
    TObjectsList Buffer;
    UpdateMoments(U, Buffer);
    // The wire was stored; its restore onto the missing sub-unit 9 did nothing, and the wire stays where it was.
    EXPECT_EQ(Buffer.size(), 1u);
    EXPECT_EQ(P->GetConnectedUnit(2), static_cast<IIOUnit*>(U));
    EXPECT_TRUE(Log.With(u"Restore Connection").empty());
    EXPECT_EQ(Log.With(u"Patch failed: Type 6 Disconnect").size(), 1u) << "port 77 has no wire";
}

TEST_F(UnitPatches, StoredSettingsGoWithTheBufferWhenNoRestoreRuns) {
    TIOUnit* U = Unit(10, LifeSettingsType);
    {
        TObjectsList Buffer;
        U->PerformPatches(U->GetPartInfo(), LifeVersionA, LifeVersionB, TIOUnit::PatchBeforeUpdate, Buffer);
        ASSERT_EQ(Buffer.size(), 1u);
        EXPECT_NE(dynamic_cast<TChannelSettings*>(Buffer[0].GetEditObject()), nullptr);
        // A copy of the list owns its own copy.
        TObjectsList Copy(Buffer);
        EXPECT_NE(Copy[0].GetEditObject(), Buffer[0].GetEditObject());
    }
    // Under the address sanitizer a leaked record fails the run; here the unit stays as it was.
    EXPECT_EQ(Channel(U, 0)->GetOwnLabel().GetText(), u"Ch A");
}

TEST_F(UnitPatches, TheDevicesUpdateRunsBothMomentsWithABufferPerUnit) {
    TIOUnit* U = Unit(10, LifeSettingsType);
    Channel(U, 0)->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Kept")));
    TObjectsList Buffer;
    U->PatchUnit(LifeVersionA, LifeVersionB, 1, Buffer);
    Channel(U, 0)->SetPropData(u"Label", TVAQPropertyData(UnicodeString(u"Other")));
    U->PatchUnit(LifeVersionA, LifeVersionB, 0, Buffer);
    EXPECT_EQ(Channel(U, 0)->GetOwnLabel().GetText(), u"Kept");
}

} // namespace

} // namespace unitpatchtests
