// The registered set of the project classes held against a pinned table: every class id, name, creator form, further
// constructor arguments, and whether a creator and a parameter preparer are registered, whichever folder registers it.
#include "PXRootTestSupport.h"

#include "VAQPXData/Base/PXClassIDs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pxclassregistrationtests {

namespace {

using namespace pxtest;

struct TPinnedClass {
    const char* Name;
    const char* ID;
    const char* QualifiedName;
    char Form;
    const char* Arguments;
    bool Created;
    bool Prepared;
};

// The classes of the project in the order of the class-id table, as they were registered from one table.
constexpr TPinnedClass Pinned[] = {
    {"TPXObject", "{D913697E-3971-4466-BE17-83E1B7721107}", "Pxd_ns::TPXObject", 'A', "", true, false},
    {"TPXProject", "{B2E58762-4108-49E0-BB60-C6EAA69A5F53}", "Pxd_ns::TPXProject", 'A', "2, null", true, false},
    {"TAudioID", "{79344FFD-4B82-4E16-BF72-FF0FA00CC3FA}", "Pxd_ns::TAudioID", 'B', "", true, true},
    {"TLogicID", "{78672BFA-9C5B-412D-8A58-59A10153527D}", "Pxd_ns::TLogicID", 'B', "", true, true},
    {"TPotID", "{4138F25F-7C80-4321-87EA-F801CCA59C0C}", "Pxd_ns::TPotID", 'B', "", true, true},
    {"TLogicProviderID", "{4A0B62E4-DCCE-4799-B44F-6D92B62800F6}", "Pxd_ns::TLogicProviderID", 'B', "", true, true},
    {"TPotProviderID", "{453C25B1-D049-4AC5-B4BD-DAB3273467F4}", "Pxd_ns::TPotProviderID", 'B', "", true, true},
    {"TLogic", "{FC8069A0-F831-4749-86DE-3065421C8CC4}", "Pxd_ns::TLogic", 'A', "", true, false},
    {"TAudio", "{DA9C93AF-CFA1-43FC-8B52-83F0D03D7C61}", "Pxd_ns::TAudio", 'A', "", true, false},
    {"TTFTScheme", "{0D06EB53-E28F-4EEC-BC8D-887086E11B18}", "Pxd_ns::TTFTScheme", 'A', "", true, false},
    {"TDSPFrame", "{F5754B59-661A-4F9B-ABB7-00DDDEE196D3}", "Pxd_ns::TDSPFrame", 'A', "", true, false},
    {"TPXDataHWInfo", "{A00151CC-C6BE-4EE2-BDAD-7BB47A3CDAB5}", "Pxd_ns::TPXDataHWInfo", 'A', "", true, false},
    {"TGlobalData", "{82931791-1DB0-48C5-9C9C-7642586EF745}", "Pxd_ns::TGlobalData", 'A', "", true, false},
    {"TTalkbackSystem", "{E0AE1541-31DD-4932-9994-61A2BB4F1B82}", "Pxd_ns::TTalkbackSystem", 'A', "", true, false},
    {"TPXIDProvider", "{87CA0F43-A575-46D1-9044-DD0C146D4E19}", "Pxd_ns::TPXIDProvider", 'A', "", true, false},
    {"TIOUnit", "{052976A7-92F8-4357-BAF7-873C8DE855AB}", "Pxd_ns::TIOUnit", 'A', "", true, false},
    {"TInputPool", "{04632FA0-5580-4C55-8042-54275756201E}", "Pxd_ns::TInputPool", 'A', "", true, false},
    {"TClockLogic", "{E70FBFC7-6C40-4A63-9CE0-F9AACCBF39D6}", "Pxd_ns::TClockLogic", 'A', "", true, false},
    {"TMuteLogic", "{C6FAD7C7-E497-47C9-9923-D07D94E6B064}", "Pxd_ns::TMuteLogic", 'A', "", true, false},
    {"TLogicFct", "{FB485BBE-8DF3-4A04-9F1F-9F4201BCD54B}", "Pxd_ns::TLogicFct", 'A', "", true, false},
    {"TLevelDetect", "{FD9B0A7D-4DFB-40B4-8413-FDD19A6DF120}", "Pxd_ns::TLevelDetect", 'A', "", true, false},
    {"TLogicDelay", "{B9054D7D-D70A-4488-BF0C-EABDF4160539}", "Pxd_ns::TLogicDelay", 'A', "", true, false},
    {"TScript", "{950543EF-839C-4341-8FEA-C76E6AB0200C}", "Pxd_ns::TScript", 'A', "", true, false},
    {"TScriptLUA", "{514A1743-93B4-4AFA-BE23-CB9B8744FE57}", "Pxd_ns::TScriptLUA", 'A', "", true, false},
    {"TLUAScriptTrigger", "{64DF2F76-D7D2-43C3-8EC1-3D8FC035FC1C}", "Pxd_ns::TLUAScriptTrigger", 'A', "", true, false},
    {"TSelectorLogic", "{BB8CC117-E8A9-471D-96E0-9D7001862888}", "Pxd_ns::TSelectorLogic", 'A', "", true, false},
    {"TSelSource", "{A5C76804-C91B-438E-8C19-3BD12DCDB0B2}", "Pxd_ns::TSelSource", 'A', "", true, false},
    {"TSelSourceList", "{83695422-9D38-4CAD-A2F1-060E6615E9C1}", "Pxd_ns::TSelSourceList", 'A', "", true, false},
    {"TOFCondition", "{E6DD2E0B-A118-441D-BA92-AD9834E11843}", "Pxd_ns::TOFCondition", 'A', "", true, false},
    {"TOutputFct", "{C4E4A73E-FDBE-486A-A7CD-97D4BE1B26AB}", "Pxd_ns::TOutputFct", 'A', "", true, false},
    {"TSwitchInsert", "{0B467DBC-74A5-4593-B060-95042F90AD40}", "Pxd_ns::TSwitchInsert", 'A', "", true, false},
    {"TFixedProc", "{6854FC20-E1B7-4C72-9943-70EC1E4603F1}", "Pxd_ns::TFixedProc", 'A', "", true, false},
    {"TFixedProcFct", "{EED37D23-5C5A-4F08-BAE7-4767A425F4C9}", "Pxd_ns::TFixedProcFct", 'A', "", true, false},
    {"TSelector", "{5291E945-1666-4776-928B-D3B127144ADA}", "Pxd_ns::TSelector", 'A', "", true, false},
    {"TTFTView", "{0530ACD5-558B-4FF1-9883-14E1D74267BD}", "Pxd_ns::TTFTView", 'A', "", true, false},
    {"TTFTControl", "{1F6CA289-17FE-46B2-A165-DC35E9E58944}", "Pxd_ns::TTFTControl", 'A', "", true, false},
    {"TTFTContainerType", "{3B286DE5-2387-4646-8C23-6B1DE7D7BDBC}", "Pxd_ns::TTFTContainerType", 'A', "", true, false},
    {"TKey", "{87111385-3019-4573-935D-583707606B50}", "Pxd_ns::TKey", 'A', "", true, false},
    {"TFaderCh", "{872AEC88-12D4-4228-9A3A-F6CAABA1C708}", "Pxd_ns::TFaderCh", 'A', "", true, false},
    {"TTalkbackMember", "{0F68B697-54E2-4DA8-AEFD-CDCA122093D5}", "Pxd_ns::TTalkbackMember", 'A', "", true, false},
    {"TPot", "{3CA12E84-CE0B-4498-800B-382961751040}", "Pxd_ns::TPot", 'A', "", true, false},
    {"TSoftPot", "{98CBDD48-D03A-4F21-9AEB-55544AFC77D1}", "Pxd_ns::TSoftPot", 'A', "", true, false},
    {"TExtPotInfo", "{A808BC96-A2AA-4CCD-B51B-B3AE5CCB96F0}", "Pxd_ns::TExtPotInfo", 'A', "", true, false},
    {"TBaseDevice", "{BE6FD6C4-3EB1-4EEE-829F-16B93654DBAB}", "Pxd_ns::TBaseDevice", 'A', "", true, false},
    {"TNetDevice", "{AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}", "Pxd_ns::TNetDevice", 'A', "", true, false},
    {"TUnsupportedDevice", "{02A3B7EE-17CC-4667-9C2A-112B1C4FE293}", "Pxd_ns::TUnsupportedDevice", 'A', "", true,
     false},
    {"TCloneDevice", "{B7975316-CB69-48EF-9242-7C4DFA6119EC}", "Pxd_ns::TCloneDevice", 'A', "", true, false},
    {"TThirdPartyDevice", "{A7247358-4B54-42AB-B2BD-013393ECF1A9}", "Pxd_ns::TThirdPartyDevice", 'A', "", true, false},
    {"TThirdPartyUnit", "{8BE7DBA9-2B7D-4887-8722-6E2FB766C487}", "Pxd_ns::TThirdPartyUnit", 'A', "", true, false},
    {"TPGMRoutingRule", "{E2A43855-A0B3-46D7-BDB5-000B03A1863A}", "Pxd_ns::TPGMRoutingRule", 'A', "", true, false},
    {"TVirtualMixer", "{41B7F251-9CE9-4AC7-ACFC-9041E48B66AA}", "Pxd_ns::TVirtualMixer", 'A', "", true, false},
    {"TVirtualKeysCarrier", "{7A3FBBC1-0A07-4763-B8D7-BE67794C66C9}", "Pxd_ns::TVirtualKeysCarrier", 'A', "", true,
     false},
    {"TDeviceUser", "{4254627A-1401-4158-92F7-226A291B6BD2}", "Pxd_ns::TDeviceUser", 'A', "", true, false},
    {"TAuthGroup", "{5ED2D873-1853-41F5-9B5C-E7779AB6EFD9}", "Pxd_ns::TAuthGroup", 'A', "", true, false},
    {"TMixerTimer", "{E5ACB00C-BDC0-4D81-905C-47345EDB98CD}", "Pxd_ns::TMixerTimer", 'A', "", true, false},
    {"TPXLogicMonitorSet", "{16FBE0A7-B078-4024-BB6C-C36BD23BD7D6}", "Pxd_ns::TPXLogicMonitorSet", 'A', "", true,
     false},
    {"TIOChannel", "{C3E556BA-06F5-49B8-85BD-89FF20684E65}", "Pxd_ns::TIOChannel", 'A', "", true, false},
    {"TInputLogic", "{ADAE070E-E07A-4078-9DE4-DD6F8C9619AB}", "Pxd_ns::TInputLogic", 'A', "", true, false},
    {"TOutputLogic", "{80621B8A-6013-41D2-B65B-3DDA29EE83BB}", "Pxd_ns::TOutputLogic", 'A', "", true, false},
    {"TSumBus", "{1BA292F3-5586-41BC-A342-6BDCA50459E1}", "Pxd_ns::TSumBus", 'A', "", true, false},
    {"TFader", "{6BB58F80-0100-4C36-A4CE-19F54BE751F3}", "Pxd_ns::TFader", 'A', "", true, false},
    {"TCleanFeedBus", "{9DDABF5D-4197-4E33-8613-2762B6E40B39}", "Pxd_ns::TCleanFeedBus", 'A', "", true, false},
    {"TOutputRouting", "{25E1711C-710F-4342-8DC5-FF9CCCF31FA3}", "Pxd_ns::TOutputRouting", 'A', "", true, false},
    {"TSuperOutputFct", "{E4554BEC-7FD8-41C3-815E-13A96ECF451C}", "Pxd_ns::TSuperOutputFct", 'A', "", true, false},
    {"THistoryItem", "{BCD74D0B-1CCE-4F7E-8BC6-2EB055460F31}", "Pxd_ns::THistoryItem", 'A', "", true, false},
    {"TGlobalLogic", "{D4FCD6D0-0B22-4B1B-B1FF-7FAC6E5F12D3}", "Pxd_ns::TGlobalLogic", 'A', "", true, false},
    {"TGlobalLogicBase", "{C0D9AD24-0E03-4F00-B84E-0F884E5F529F}", "Pxd_ns::TGlobalLogicBase", 'A', "", true, false},
    {"TSnapshotLogic", "{73A05223-7A56-48E5-8E64-AE25A112AB4F}", "Pxd_ns::TSnapshotLogic", 'A', "", true, false},
    {"TMixerSnapshotChannel", "{E48090E8-0598-4A29-926B-24286EE3D3F0}", "Pxd_ns::TMixerSnapshotChannel", 'A', "", true,
     false},
    {"TMixerSnapshot", "{CCBAE196-2C18-4F1B-B4C6-6CB62BE62A10}", "Pxd_ns::TMixerSnapshot", 'A', "", true, false},
    {"TLayer", "{8F207D7A-5A05-4227-B8E4-57BA637A935F}", "Pxd_ns::TLayer", 'A', "", true, false},
    {"TDisplay", "{337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}", "Pxd_ns::TDisplay", 'A', "", true, false},
    {"TDisplayLine", "{D7453C90-3032-447D-A884-EC4475EC2B7B}", "Pxd_ns::TDisplayLine", 'A', "", true, false},
    {"TGlobalResource", "{C47E0F74-110D-4AC3-8BE4-2CD8252D1C72}", "Pxd_ns::TGlobalResource", 'A', "", true, false},
    {"TSubscriber", "{F956B392-E211-4BFA-AA95-A9777FBAF32B}", "Pxd_ns::TSubscriber", 'A', "", true, false},
    {"TSnapshotType", "{30836087-8DCB-4DA0-95DB-B2AF38F84C09}", "Pxd_ns::TSnapshotType", 'A', "", true, false},
    {"TGlobalPot", "{DE7A72AA-BF10-4D2E-9EE6-007B2EA4143C}", "Pxd_ns::TGlobalPot", 'A', "", true, false},
    {"TIOUnitPortConnect", "{3B790F67-3914-4693-BBDD-981A7E293783}", "Pxd_ns::TIOUnitPortConnect", 'A', "", true,
     false},
    {"TDSP", "{BE1BAF25-3C19-4C44-B0F3-39EBB95EB6DA}", "Pxd_ns::TDSP", 'A', "", true, false},
    {"TFaderEncoder", "{F8F7D26C-27CF-47FD-8CCC-58AE0F702DA4}", "Pxd_ns::TFaderEncoder", 'A', "", true, false},
    {"TKeyCarrier", "{78325C0D-FC14-4D13-BDC2-21913838C203}", "Pxd_ns::TKeyCarrier", 'A', "", true, false},
    {"TIOUnitRoutingAddr", "{9AC0ED12-0BBC-47BC-A635-1EB31CD77490}", "Pxd_ns::TIOUnitRoutingAddr", 'A', "", true,
     false},
    {"TIOUnitRouting", "{194743AA-E080-427D-A42B-07A866F217DE}", "Pxd_ns::TIOUnitRouting", 'A', "", true, false},
    {"TFittingProcessor", "{5C3E9A71-2D84-4F0B-9E61-B72AD408C593}", "Pxd_ns::TFittingProcessor", 'A', "", true, false},
    {"TDSPProcessBlock", "{20C29230-BBCE-4198-AADD-33C35133C34D}", "Pxd_ns::TDSPProcessBlock", 'A', "", true, false},
    {"TSnapshotPosition", "{C0278112-E356-4181-A0B4-E64EBBA7B82A}", "Pxd_ns::TSnapshotPosition", 'A', "", true, false},
    {"TCombinedLogic", "{F81437FA-7FB0-480B-9E93-98378418B980}", "Pxd_ns::TCombinedLogic", 'A', "", true, false},
    {"TAudioIDProvider", "{7575A9D9-10C0-450B-9461-EE00055F7662}", "Pxd_ns::TAudioIDProvider", 'A', "", true, false},
    {"TSOFSource", "{2B04C8EF-A873-44C4-BBD5-D29E4B8CF3EC}", "Pxd_ns::TSOFSource", 'A', "", true, false},
    {"TSOFSources", "{1C2297D3-A7A1-4268-B833-8A5B61065D28}", "Pxd_ns::TSOFSources", 'A', "0, \"SOURCE\", 2", true,
     false},
    {"TSOFInputs", "{EE31301C-73C9-4164-BB50-54C427B21ABF}", "Pxd_ns::TSOFInputs", 'A', "0, \"INPUT\", 2", true, false},
    {"TGlobalPotBase", "{46D8E46D-1F8B-4CCE-84CD-EF75F66DCAA4}", "Pxd_ns::TGlobalPotBase", 'A', "", true, false},
    {"TDSPPlugin", "{05C1BE61-77C8-49D3-8524-950C3182B956}", "Pxd_ns::TDSPPlugin", 'A', "", true, false},
    {"TDSPPluginChannelDefault", "{D9C1A4AF-3402-42F5-A32C-A3168DC44431}", "Pxd_ns::TDSPPluginChannelDefault", 'A', "",
     true, false},
    {"TDSPPluginID", "{391E3859-69D6-4231-B1DD-393E42F7F1A6}", "Vaqdspinfo_ns::TDSPPluginID", 'A', "", true, false},
    {"TBUnitItemIdent", "{1DE50C52-9587-4775-86D3-FAA728119F32}", "Pxd_ns::TBUnitItemIdent", 'A', "", true, false},
    {"TPotControl", "{0E25402B-AFE2-46CD-BCE3-0BD6E8CDA776}", "Pxd_ns::TPotControl", 'A', "", true, false},
    {"TConsoleNet", "{60C53CE4-C880-47C6-ABC8-795FF5F4CC48}", "Pxd_ns::TConsoleNet", 'A', "", true, false},
    {"TDeviceLink", "{7637B53B-D1CD-4F71-9EFF-99DD3A78D010}", "Pxd_ns::TDeviceLink", 'A', "", true, false},
    {"TPXObjectVec", "{0DF80249-9904-484B-8E3D-9E4E3ED01F2A}", "Pxd_ns::TPXObjectVec", 'B', "", true, false},
    {"TIOConfig", "{A871E7E5-1F30-45D4-89D4-B65113023D8F}", "Pxd_ns::TIOConfig", 'A', "", true, false},
    {"TPXObjRedir", "{3A6C33EC-286E-4E87-A280-5A8A2022A7E0}", "Pxd_ns::TPXObjRedir", 'B', "", true, false},
    {"TDSPPluginIDs", "{8FCBFB3A-36E9-49C2-B3D7-B493876C2C24}", "Pxd_ns::TDSPPluginIDs", 'B', "", true, false},
    {"TDownmix", "{06574271-6E4D-4CFD-A47C-178F384A7839}", "Pxd_ns::TDownmix", 'A', "", true, false},
    {"TItemID", "{FEA1D340-09B7-44AC-9E39-FCA28534AE28}", "Bo_ns::TItemID", 'B', "", true, true},
    {"TItemIDBits", "{F4A6E3FD-2444-469A-A6DB-F2BD3D13ECA3}", "Bo_ns::TItemIDBits", 'B', "", true, true},
    {"TColorCode", "{91B66FCB-5448-4EC0-A67A-CDDDC76CC9CD}", "Pxd_ns::TColorCode", 'A', "", true, false},
    {"TColorRef", "{7A560B0D-9471-4AAA-A627-1940B7E4D7FA}", "Pxd_ns::TColorRef", 'B', "", true, true},
    {"TPXXMLObject", "{9F31D6EC-D784-4F2B-B152-8D1F76158584}", "Pxd_ns::TPXXMLObject", 'B', "", true, true},
    {"TStreamNameID", "{1D49838E-0AE3-4D6F-AAB6-1C4D081E3F5C}", "Pxd_ns::TStreamNameID", 'B', "", true, true},
    {"TLocationName", "{303D4C23-8F5D-44B3-86D6-4FBFE377BF1D}", "Pxd_ns::TLocationName", 'A', "", true, false},
    {"TFontInfo", "{9C8CE8F0-97F6-4BE5-A260-7BE5BDDA19B9}", "Pxd_ns::TFontInfo", 'A', "", true, false},
    {"TColorPalette", "{09CAE005-24F4-4BF1-914B-BA561AD3537F}", "Pxd_ns::TColorPalette", 'A', "", true, false},
    {"TColorPalettes", "{1659E6FE-EDB7-489F-B65B-ED68936CFBF1}", "Pxd_ns::TColorPalettes", 'A', "0, \"\", 0x10", true,
     false},
    {"TAutomixGroup", "{E2C3EAA6-BFA9-4A72-9E37-6856C7FE5BD4}", "Pxd_ns::TAutomixGroup", 'A', "", true, false},
    {"TGlobalLabel", "{67D892FE-C824-4ECC-83EF-3A5480250EB8}", "Pxd_ns::TGlobalLabel", 'A', "", true, false},
    {"TGlobalLabelBase", "{58F1282E-BAE4-4F0A-9DFC-BFDA25E614E2}", "Pxd_ns::TGlobalLabelBase", 'A', "", true, false},
    {"TPXFileSet", "{77E1C227-02E2-489D-8E78-CB64AB27CEE1}", "Pxd_ns::TPXFileSet", 'A', "", true, false},
    {"TPXFileManager", "{669DA156-DA27-4814-8838-AC6DCED163C7}", "Pxd_ns::TPXFileManager", 'A', "", true, false},
    {"TPXFileRessourceInfo", "{A8625A3C-8456-491D-ABEE-AC4E9C486E02}", "Pxd_ns::TPXFileRessourceInfo", 'A', "", true,
     false},
    {"TPXFileRessourceStream", "{72730525-F46A-4E75-B238-A62B83D065BB}", "Pxd_ns::TPXFileRessourceStream", 'A', "",
     true, false},
    {"TCategory", "{72703E41-760D-431F-B32A-C47DAAC4791F}", "Pxd_ns::TCategory", 'A', "", true, false},
    {"TControlLink", "{81E5F9CF-EA68-4AF1-9130-E961D1B4CA5E}", "Pxd_ns::TControlLink", 'A', "", true, false},
    {"TControlLinkCondition", "{7C721124-3BBF-427D-9DC2-9C12D23ABFFF}", "Pxd_ns::TControlLinkCondition", 'A', "", true,
     false},
    {"TAES67StreamConfig", "{02F9F583-FF05-439C-994C-BED191F6E521}", "Pxd_ns::TAES67StreamConfig", 'A', "", true,
     false},
    {"TWebConfig", "{21F1EEA3-D1CC-4C70-8B5C-C7BD1906C2AE}", "Pxd_ns::TWebConfig", 'A', "", true, false},
    {"TWebUnitConfig", "{EBA50865-0009-42AA-8438-E64C8B2534A1}", "Pxd_ns::TWebUnitConfig", 'A', "", true, false},
    {"TWebConsoleConfig", "{CE7586C1-8E34-4DD5-A351-8A0C240E49D6}", "Pxd_ns::TWebConsoleConfig", 'A', "", true, false},
    {"TKeyCarrierAssistantPage", "{028299CF-9660-4605-8AA2-17748E56913C}", "Pxd_ns::TKeyCarrierAssistantPage", 'A', "",
     true, false},
    {"TKeyCarrierAssistant", "{D99CA5C7-D881-4767-A52C-B7C44A4A6402}", "Pxd_ns::TKeyCarrierAssistant", 'A', "", true,
     false},
    {"TTFTFlexKeyPosInfo", "{5E4BDFD3-4C3F-4400-97AE-95AB2967D097}", "Pxd_ns::TTFTFlexKeyPosInfo", 'A', "", true,
     false},
    {"TOverrideValue", "{67B0173E-5709-4D0B-A060-3DF8AF752403}", "Pxd_ns::TOverrideValue", 'A', "", true, false},
    {"THWFitter", "{078C821E-23A2-434A-8632-CA858CF37201}", "Hwinfo_ns::THWFitter", 'A', "", true, false},
    {"THWFitPart", "{4A71644E-0F89-42EB-B03F-D1235CDB6952}", "Hwinfo_ns::THWFitPart", 'A', "", true, false},
    {"THWFitConnect", "{F23D0B62-3F6B-44B8-8FDD-FC36AE3EE11A}", "Hwinfo_ns::THWFitConnect", 'A', "", true, false},
    {"THWFitCondition", "{708EB897-03D1-4986-B7E0-068EA4AAB37E}", "Hwinfo_ns::THWFitCondition", 'A', "", true, false},
};

class PXClassRegistration : public PXRootTest {};

TEST_F(PXClassRegistration, TheRegisteredSetIsThePinnedOne) {
    const auto IDs = GetPXClassTable();
    const auto Rows = GetPXCreatorTable();
    ASSERT_EQ(IDs.size(), std::size(Pinned));
    ASSERT_EQ(Rows.size(), std::size(Pinned));
    for (size_t Index = 0; Index < std::size(Pinned); ++Index) {
        const TPinnedClass& Class = Pinned[Index];
        SCOPED_TRACE(Class.Name);
        EXPECT_STREQ(IDs[Index].Name, Class.Name);
        EXPECT_EQ(ClassIDToString(IDs[Index].ID).ToUtf8(), Class.ID);
        const TPXCreatorRow* Row = nullptr;
        for (const TPXCreatorRow& Each : Rows)
            if (std::string(Each.Name) == Class.Name)
                Row = Row == nullptr ? &Each : nullptr;
        ASSERT_NE(Row, nullptr) << "no row, or more than one";
        EXPECT_STREQ(Row->QualifiedName, Class.QualifiedName);
        EXPECT_EQ(static_cast<char>(Row->Form), Class.Form);
        EXPECT_STREQ(Row->Arguments, Class.Arguments);
        EXPECT_EQ(Row->Create != nullptr, Class.Created);
        EXPECT_EQ(Row->Prepare != nullptr, Class.Prepared);
        EXPECT_EQ(GetClassBroker()->IsRegistered(&IDs[Index].ID), Class.Created);
    }
}

TEST_F(PXClassRegistration, ARestartRegistersTheSameSet) {
    std::set<std::string> Before;
    for (const TPXClassEntry& Entry : GetPXClassTable())
        if (GetClassBroker()->IsRegistered(&Entry.ID))
            Before.insert(Entry.Name);
    UnregisterProjectClasses();
    EXPECT_FALSE(GetClassBroker()->IsRegistered(FindPXClassID("TPXProject")));
    RegisterProjectClasses();
    std::set<std::string> After;
    for (const TPXClassEntry& Entry : GetPXClassTable())
        if (GetClassBroker()->IsRegistered(&Entry.ID))
            After.insert(Entry.Name);
    EXPECT_EQ(After, Before);
}

} // namespace

} // namespace pxclassregistrationtests
