// Test support of the communication-server client: an in-process server with scripted answers, a provisioner and an
// installer that only record, the byte forms the server hands over, and a message host that records message ids.
#pragma once

#include "Platform/Streams.h"
#include "VAQCSLib/CSTypesReg.h"
#include "VAQCSLib/UDPMsgV6.h"
#include "VAQClientComponent/CSClient.h"
#include "VAQData/Filters/StreamHeader.h"
#include "VAQInstaller/Installer.h"
#include "VAQUtil/VAQMsgForm.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace CSFake {

using namespace VaqNetDevice_ns;
using TBytes = std::vector<uint8_t>;

// What the fake server answers and what it was asked; shared by the factory and the objects it makes.
struct TServerScript {
    // Results of the creations: the queued ones first, then the fixed one.
    std::deque<int32_t> V4Results;
    int32_t V4Result = csOK;
    int32_t V5Result = csOK;
    int32_t RemoteResult = csOK;
    // Versions: the queued ones first, then the fixed one.
    std::deque<uint32_t> Versions;
    uint32_t Version = 0x03000004u;
    int32_t VersionResult = csOK;
    // Answers of the V5 calls by name ("Msg", "BroadCasts", "MsgV6", "BroadCastsV6", "Command").
    std::map<std::string, TCSReply> Replies;
    // Calls that raise an error instead of answering.
    std::set<std::string> Throws;
    // Called at each creation of the V4 object.
    std::function<void()> OnCreateV4;

    std::vector<uint32_t> V4Contexts;
    std::vector<UnicodeString> RemoteNames;
    std::map<std::string, int> Calls;
    int V5Made = 0;
    int V5Alive = 0;

    TCSReply Reply(const std::string& Name) {
        ++Calls[Name];
        if (Throws.count(Name) > 0)
            throw std::runtime_error("the server went away");
        const auto Found = Replies.find(Name);
        return Found != Replies.end() ? Found->second : TCSReply{};
    }
};

class TFakeV4 : public ICSServerV4 {
public:
    explicit TFakeV4(std::shared_ptr<TServerScript> Script) : FScript(std::move(Script)) {}
    int32_t GetVersion(uint32_t& Version) override {
        ++FScript->Calls["GetVersion"];
        if (!FScript->Versions.empty()) {
            Version = FScript->Versions.front();
            FScript->Versions.pop_front();
        } else {
            Version = FScript->Version;
        }
        return FScript->VersionResult;
    }

private:
    std::shared_ptr<TServerScript> FScript;
};

class TFakeV5 : public ICSServerV5 {
public:
    explicit TFakeV5(std::shared_ptr<TServerScript> Script) : FScript(std::move(Script)) {
        ++FScript->V5Made;
        ++FScript->V5Alive;
    }
    ~TFakeV5() override { --FScript->V5Alive; }
    TCSReply ReadUDPMsg(uint32_t) override { return FScript->Reply("Msg"); }
    TCSReply ReadUDPBroadCasts(uint32_t) override { return FScript->Reply("BroadCasts"); }
    TCSReply ReadUDPMsgV6(uint32_t) override { return FScript->Reply("MsgV6"); }
    TCSReply ReadUDPBroadCastsV6(uint32_t) override { return FScript->Reply("BroadCastsV6"); }
    TCSReply CSCommand(uint32_t Command, uint32_t) override {
        TCSReply Reply = FScript->Reply("Command");
        if (Command != csLocationRequest)
            Reply.Result = csInvalidArg;
        return Reply;
    }

private:
    std::shared_ptr<TServerScript> FScript;
};

class TFakeFactory : public ICSServerFactory {
public:
    explicit TFakeFactory(std::shared_ptr<TServerScript> Script) : FScript(std::move(Script)) {}
    int32_t CreateLocalV4(uint32_t Context, std::shared_ptr<ICSServerV4>& Server) override {
        FScript->V4Contexts.push_back(Context);
        if (FScript->OnCreateV4)
            FScript->OnCreateV4();
        int32_t Result = FScript->V4Result;
        if (!FScript->V4Results.empty()) {
            Result = FScript->V4Results.front();
            FScript->V4Results.pop_front();
        }
        if (Result >= 0)
            Server = std::make_shared<TFakeV4>(FScript);
        return Result;
    }
    int32_t CreateLocalV5(uint32_t, std::shared_ptr<ICSServerV5>& Server) override {
        if (FScript->V5Result >= 0)
            Server = std::make_shared<TFakeV5>(FScript);
        return FScript->V5Result;
    }
    int32_t CreateRemoteV5(const UnicodeString& Name, std::shared_ptr<ICSServerV5>& Server) override {
        FScript->RemoteNames.push_back(Name);
        if (FScript->RemoteResult >= 0)
            Server = std::make_shared<TFakeV5>(FScript);
        return FScript->RemoteResult;
    }

private:
    std::shared_ptr<TServerScript> FScript;
};

// A provisioner that writes nothing: it records what it was asked and answers as scripted.
class TFakeProvisioner : public ICSProvisioner {
public:
    bool WriteExecutable(const UnicodeString& Path, Platform::TStream& Content, UnicodeString& Error) override {
        Writes.push_back(Path);
        WrittenSize = Content.Size() - Content.Position();
        if (FailWrite.count(Path) > 0) {
            Error = u"refused";
            return false;
        }
        return true;
    }
    bool RegisterServer(const UnicodeString& Path) override {
        Registered.push_back(Path);
        if (FailRegister.count(Path) > 0)
            return false;
        if (OnRegister)
            OnRegister();
        return true;
    }
    int32_t CountRunningInstances(std::vector<TCSInstance>* List) override {
        if (List != nullptr)
            List->insert(List->end(), Instances.begin(), Instances.end());
        return int32_t(Instances.size());
    }
    bool CloseInstance(uint32_t ProcessID, int32_t, bool) override {
        Closed.push_back(ProcessID);
        std::erase_if(Instances, [&](const TCSInstance& I) { return I.ProcessID == ProcessID; });
        return true;
    }
    int32_t ReadRegisteredPath(UnicodeString& Value) override {
        Value = RegisteredValue;
        return RegisteredRead;
    }
    bool CanWriteDirectory(const UnicodeString& Path) override {
        const size_t Last = Path.find_last_of(u'/');
        return Last != UnicodeString::npos && Writable.count(UnicodeString(Path.substr(0, Last + 1))) > 0;
    }
    UnicodeString GetProgramFileName() override { return u"/opt/vaq/bin/Plexor"; }
    UnicodeString GetTempDirectory() override { return u"/tmp/vaqtest/"; }

    std::set<UnicodeString> Writable{u"/opt/vaq/cs/", u"/opt/vaq/bin/", u"/tmp/vaqtest/"};
    int32_t RegisteredRead = csrRead;
    UnicodeString RegisteredValue = u"/opt/vaq/cs/VAQCS.exe";
    std::set<UnicodeString> FailWrite;
    std::set<UnicodeString> FailRegister;
    std::function<void()> OnRegister;
    std::vector<TCSInstance> Instances;
    std::vector<UnicodeString> Writes;
    std::vector<UnicodeString> Registered;
    std::vector<uint32_t> Closed;
    int64_t WrittenSize = -1;
};

// An installer that hands out a few bytes as item 1.
class TFakeInstaller : public Inst_ns::IVAQInstaller {
public:
    Vaqapp::IVAQAppService* GetAppService() override { return nullptr; }
    Inst_ns::IVAQInstallerDB* GetInstallerDB() override { return nullptr; }
    void Install() override {}
    Bo_ns::TVAQMemoryStream* GetItemStream(uint32_t) override { return nullptr; }
    bool CopyItemData(uint32_t ID, Platform::TStream* Destination) override {
        if (ID != 1 || Destination == nullptr)
            return false;
        Destination->WriteBuffer("MZserver", 8);
        return true;
    }
    bool GetItemVersion(uint32_t, uint32_t&) override { return false; }
    bool Install(uint32_t) override { return false; }
    bool GetItemDestination(uint32_t, UnicodeString&) override { return false; }
};

// Records the ids of the messages shown and answers OK.
class TMessageIds : public Vaqinfo_ns::IVAQMsgFormHost {
public:
    struct TMeasure : Vaqinfo_ns::IVAQTextMeasure {
        int TextWidth(std::u16string_view Line) override { return int(Line.size()) * 6; }
        int LineHeight() override { return 13; }
    } Measure_;
    Vaqinfo_ns::IVAQTextMeasure& Measure() override { return Measure_; }
    Vaqinfo_ns::TVAQScreenMetrics Screen() override { return {}; }
    int ShowModal(Vaqinfo_ns::TVAQMsgForm& Form) override {
        Ids.push_back(uint32_t(std::stoul(Form.Hint().ToUtf8(), nullptr, 16)));
        return 1;
    }
    std::vector<uint32_t> Ids;
};

// A broadcast array: record size S (big-endian), two unread bytes, the records, then the extra bytes.
inline TBytes BroadcastArray(uint16_t RecordSize, const std::vector<TBytes>& Records, size_t Extra = 0) {
    TBytes Bytes = {uint8_t(RecordSize >> 8), uint8_t(RecordSize), 0xEE, 0xEE};
    for (TBytes Record : Records) {
        Record.resize(RecordSize);
        Bytes.insert(Bytes.end(), Record.begin(), Record.end());
    }
    Bytes.insert(Bytes.end(), Extra, 0xAB);
    return Bytes;
}

// A V6 message list in the block-stream form the server hands over: each datagram with its sender.
inline TBytes V6ListBytes(const std::vector<std::pair<TBytes, uint32_t>>& Messages) {
    Vaqcslib_ns::TUDPMsgsV6 List;
    for (const auto& [Datagram, From] : Messages) {
        Vaqcslib_ns::TUDPMsgV6* Msg = List.AddTyped();
        Msg->SetDatagram(Datagram.data(), Datagram.size());
        Msg->FromIP = From;
        Msg->FromPort = 2009;
    }
    Platform::TMemoryStream Stream;
    List.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion);
    TBytes Bytes(size_t(Stream.Size()));
    Stream.SetPosition(0);
    if (!Bytes.empty())
        Stream.ReadBuffer(Bytes.data(), int64_t(Bytes.size()));
    return Bytes;
}

// A device-state datagram that carries a device record.
inline TBytes DeviceDatagram(uint32_t MAC, uint8_t DID, uint32_t PID, uint8_t Type, const char16_t* Hardware,
                             const char16_t* Name) {
    Vaqcslib_ns::TBCDevice Device(nullptr);
    Device.MAC = MAC;
    Device.DID = DID;
    Device.PID = PID;
    Device.DeviceType = Type;
    Device.HardwareName().SetText(Hardware);
    Device.DeviceName().SetText(Name);
    Platform::TMemoryStream Stream;
    Device.ToBinaryStream(&Stream, false, &Bo_ns::DeviceDataVersion);
    TBytes Bytes = {0xFE, 0x06, 0x20, 0x05};
    Bytes.resize(4 + size_t(Stream.Size()));
    Stream.SetPosition(0);
    Stream.ReadBuffer(Bytes.data() + 4, Stream.Size());
    return Bytes;
}

inline TCSReply Data(TBytes Bytes, int32_t Result = csOK, int32_t State = 0) {
    TCSReply Reply;
    Reply.Result = Result;
    Reply.State = State;
    Reply.Bytes = std::move(Bytes);
    return Reply;
}

inline TCSReply Text(UnicodeString Value) {
    TCSReply Reply;
    Reply.HasText = true;
    Reply.Text = std::move(Value);
    return Reply;
}

} // namespace CSFake
