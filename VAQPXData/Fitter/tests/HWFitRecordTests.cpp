// Tests of the fitter's records: resource values, the configured connection, resource ids, conditions and the walk of a
// fit object up to its fitter.
#include "VAQPXData/Fitter/tests/FitterTestSupport.h"

namespace fittertest {

namespace {

using Pxd_ns::THWConfigConnect;
using Pxd_ns::TResourceValue;

constexpr int32_t NoValueYet = 0x7FFFFFFA;
constexpr int32_t Unlimited = 0x7FFFFFFE;
constexpr int32_t Undefined = 0x7FFFFFFF;

TEST(FitRecords, ResourceValueOperationsOverKindsAndMarkers) {
    struct TCase {
        const char* Name;
        TResourceValue Target;
        TResourceValue Source;
        TResourceValue Assigned;
        TResourceValue Accumulated;
    };
    const TCase Cases[] = {
        {"additive onto fixed", {9, 4}, {5, 1}, {9, 4}, {9, 4}},
        {"additive onto unset", {Undefined, 0}, {5, 1}, {5, 1}, {5, 1}},
        {"two additive", {3, 1}, {5, 1}, {5, 1}, {8, 1}},
        {"fixed onto unset", {NoValueYet, 0}, {7, 4}, {7, 4}, {7, 4}},
        {"fixed onto fixed", {2, 4}, {7, 4}, {7, 4}, {7, 4}},
        {"unset onto additive", {3, 1}, {Undefined, 0}, {Undefined, 0}, {3, 1}},
        {"capacity onto capacity", {16, 3}, {Unlimited, 3}, {Unlimited, 3}, {Unlimited, 3}},
        {"rule onto additive", {3, 1}, {1, 2}, {3, 1}, {3, 1}},
        {"demand onto supply", {64, 1}, {-8, 1}, {-8, 1}, {56, 1}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TResourceValue Assigned = Case.Target;
        Assigned.Assign(Case.Source);
        EXPECT_EQ(Assigned.Value, Case.Assigned.Value);
        EXPECT_EQ(Assigned.Kind, Case.Assigned.Kind);
        TResourceValue Accumulated = Case.Target;
        Accumulated.Accumulate(Case.Source);
        EXPECT_EQ(Accumulated.Value, Case.Accumulated.Value);
        EXPECT_EQ(Accumulated.Kind, Case.Accumulated.Kind);
    }

    struct TTest {
        TResourceValue Value;
        bool Valid;
        bool Connection;
    };
    const TTest Tests[] = {
        {{5, 0}, false, false},         {{5, 1}, true, false},          {{5, 2}, false, false},
        {{5, 3}, false, true},          {{5, 4}, true, false},          {{Undefined, 1}, false, false},
        {{Undefined, 4}, false, false}, {{NoValueYet, 1}, true, false}, {{NoValueYet, 3}, false, false},
        {{Unlimited, 3}, false, true},  {{Undefined, 3}, false, true},
    };
    for (const TTest& Test : Tests) {
        SCOPED_TRACE(testing::Message() << Test.Value.Value << " kind " << Test.Value.Kind);
        EXPECT_EQ(Test.Value.IsValid(), Test.Valid);
        EXPECT_EQ(Test.Value.IsConnectionValue(), Test.Connection);
    }
    const TResourceValue Unset;
    EXPECT_EQ(Unset.Value, Undefined);
    EXPECT_TRUE(Unset.IsUnset());
}

TEST(FitRecords, ConfiguredConnectionEndsAndSameWire) {
    TFakePart A(3, u"A");
    TFakePart B(4, u"B");
    const THWConfigConnect Connect{&A, 3, &B, 7};
    EXPECT_EQ(Connect.GetPart(0), static_cast<IHWConfigPart*>(&A));
    EXPECT_EQ(Connect.GetPortID(0), 3u);
    EXPECT_EQ(Connect.GetPart(1), static_cast<IHWConfigPart*>(&B));
    EXPECT_EQ(Connect.GetPortID(1), 7u);
    EXPECT_TRUE(Connect.IsSameWire(THWConfigConnect{&A, 3, &B, 7}));
    EXPECT_TRUE(Connect.IsSameWire(THWConfigConnect{&B, 7, &A, 3}));
    EXPECT_FALSE(Connect.IsSameWire(THWConfigConnect{&A, 3, &B, 8}));
    EXPECT_FALSE(Connect.IsSameWire(THWConfigConnect{&B, 3, &A, 7}));
    EXPECT_EQ(THWConfigConnect{}.GetPart(0), nullptr);
}

using FitRecordsInDatabase = FitterTest;

TEST_F(FitRecordsInDatabase, ResourceIdsAreTheDatabaseHashOfTheUpperCaseName) {
    EXPECT_EQ(THWFitter::ResourceHash(u"RESOURCE.DAin"), Pxd_ns::ResourceIDDAin);
    EXPECT_EQ(THWFitter::ResourceHash(u"RESOURCE.DAout"), Pxd_ns::ResourceIDDAout);
    EXPECT_EQ(Pxd_ns::ResourceIDDAin, 0x13E33DE9u);
    EXPECT_EQ(Pxd_ns::ResourceIDDAout, 0x199BAE7Bu);
    EXPECT_EQ(THWFitter::ResourceHash(u"$resource.dain"), 0x13E33DE9u);
}

TEST_F(FitRecordsInDatabase, ConditionsEvaluateOnceAndWaitForTheirResource) {
    THWFitPart Part(nullptr);
    const uint32_t X = THWFitter::ResourceHash(u"RESOURCE.X");
    const uint32_t Y = THWFitter::ResourceHash(u"RESOURCE.Y");
    const uint32_t Z = THWFitter::ResourceHash(u"RESOURCE.Z");
    Part.AddCondition(Y, {3, 1}, u"");
    Part.AddCondition(X, {12, 1}, u"$Y GT 2");
    Part.AddCondition(Z, {12, 1}, u"$Y GT 5");
    THWFitCondition* ConditionX = Part.FindCondition(X);
    THWFitCondition* ConditionY = Part.FindCondition(Y);
    THWFitCondition* ConditionZ = Part.FindCondition(Z);
    ASSERT_TRUE(ConditionX && ConditionY && ConditionZ);
    EXPECT_EQ(ConditionX->GetStatus(), THWFitCondition::NotEvaluated);

    // Y has no value before its own evaluation: X cannot be evaluated yet.
    EXPECT_FALSE(ConditionX->Evaluate(&Part));
    EXPECT_EQ(ConditionX->GetStatus(), THWFitCondition::NotEvaluated);
    EXPECT_TRUE(Part.GetResourceValue(X, frvStartUndefined).IsUnset());

    // An empty text: status 1 on the first call, nothing on the second.
    EXPECT_TRUE(ConditionY->Evaluate(&Part));
    EXPECT_EQ(ConditionY->GetStatus(), 1);
    EXPECT_FALSE(ConditionY->Evaluate(&Part));
    EXPECT_EQ(ConditionY->GetStatus(), 1);

    EXPECT_TRUE(ConditionX->Evaluate(&Part));
    EXPECT_EQ(ConditionX->GetStatus(), 1);
    EXPECT_EQ(Part.GetResourceValue(X, frvStartUndefined).Value, 12);

    // A false condition makes the value count 0 of its kind, and a reset of the evaluation keeps that.
    EXPECT_TRUE(ConditionZ->Evaluate(&Part));
    EXPECT_EQ(ConditionZ->GetStatus(), 0);
    EXPECT_EQ(ConditionZ->GetValue().Value, 0);
    EXPECT_EQ(ConditionZ->GetValue().Kind, 1);
    ConditionZ->ResetEvaluation();
    EXPECT_EQ(ConditionZ->GetValue().Value, 0);
    EXPECT_EQ(ConditionZ->GetStatus(), THWFitCondition::NotEvaluated);
    EXPECT_EQ(ConditionZ->GetDisplayName(), UnicodeString(u"Condition Res RESOURCE.Z"));
}

TEST_F(FitRecordsInDatabase, BadConditionTextsStayUnevaluated) {
    THWFitPart Part(nullptr);
    const UnicodeString Long(64 * 1024, u'(');
    const UnicodeString Texts[] = {u"$Y GT (", u"))((", Long, u"$SELF GT 0", u"$RESOURCE.SELF"};
    uint32_t Resource = 1;
    for (const UnicodeString& Text : Texts) {
        SCOPED_TRACE(Text.ToUtf8().substr(0, 20));
        const uint32_t ID =
            Text.find(u"SELF") != UnicodeString::npos ? THWFitter::ResourceHash(u"RESOURCE.SELF") : Resource++;
        Part.AddCondition(ID, {4, 1}, Text);
        THWFitCondition* Condition = Part.FindCondition(ID);
        ASSERT_NE(Condition, nullptr);
        EXPECT_FALSE(Condition->Evaluate(&Part));
        EXPECT_EQ(Condition->GetStatus(), THWFitCondition::NotEvaluated);
    }
}

TEST_F(FitRecordsInDatabase, FitObjectsFindTheirFitterAndKeepIt) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    TScriptPart* Fit = ScriptPart(Fitter, 5, u"Five");
    EXPECT_EQ(Fit->GetFitter(), static_cast<Pxd_ns::IHWFitter*>(Fitter));
    EXPECT_EQ(Fit->GetFitter(), static_cast<Pxd_ns::IHWFitter*>(Fitter));
    EXPECT_EQ(Fitter->FindFitPart(Fit->GetConfigPart()), static_cast<Pxd_ns::IHWFitPart*>(Fit));
    EXPECT_EQ(Fit->GetID(), 5u);
    EXPECT_EQ(Fit->GetInfoName(), UnicodeString(u"Five"));

    // A part the fitter did not tell finds it by walking up from its vector.
    THWDBObjectVector Inner(&THWFitPart::ClassID, Fitter, 9, u"Inner");
    THWFitPart Walking(&Inner);
    EXPECT_EQ(Walking.GetFitter(), static_cast<Pxd_ns::IHWFitter*>(Fitter));
    EXPECT_EQ(Walking.GetFitter(), static_cast<Pxd_ns::IHWFitter*>(Fitter));

    // Under a parent that is no fitter, none is found.
    THWDBObjectVector Foreign(&THWFitPart::ClassID, DB, 9, u"Foreign");
    THWFitPart Outside(&Foreign);
    EXPECT_EQ(Outside.GetFitter(), nullptr);
    EXPECT_EQ(Outside.GetInfoName(), UnicodeString());
}

TEST_F(FitRecordsInDatabase, ComplexityKeyPacksDistanceConnectionsConditionsAndID) {
    THWFitter* Fitter = NewFitter();
    ASSERT_NE(Fitter, nullptr);
    TScriptPart* Near = ScriptPart(Fitter, 7, u"Near");
    Near->Reset();
    // Distance 0, no connection, the two audio demands, id 7.
    EXPECT_EQ(Near->GetComplexity(), (0x3Fu << 26) | (2u << 14) | (~7u & 0x3FFFu));
    TScriptPart* Far = new TScriptPart;
    Fitter->InsertFitPart(Far);
    Far->AssignConfigPart(Part(16, u"Far", 3));
    Far->Reset();
    EXPECT_EQ(Far->GetComplexity() >> 26, (~3u & 0x3Fu));
    EXPECT_LT(Far->GetComplexity(), Near->GetComplexity()) << "the part farther from the core comes first";
}

} // namespace

} // namespace fittertest
