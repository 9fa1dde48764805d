// Activation by machine name against a class registered in this process:
// local names activate it, any other name asks a remote machine.
#include "platform/com/RemoteObject.h"

#include <gtest/gtest.h>

#include <cwctype>

#include "platform/com/ComOwners.h"
#include "platform/com/OleErrors.h"
#include "platform/com/ProbeObject_win.h"

namespace plat {
namespace {

// A class id of this test only: nothing in the registry knows it, so only
// the class object registered below can answer it.
constexpr CLSID kInProcessProbe = {0x5e1f0a3c, 0x7d21, 0x4b8e, {0x9c, 0x44, 0x1a, 0x6b, 0x2f, 0x80, 0x3d, 0x17}};
constexpr CLSID kUnknownClass = {0x5e1f0a3c, 0x7d21, 0x4b8e, {0x9c, 0x44, 0x1a, 0x6b, 0x2f, 0x80, 0x3d, 0x18}};

std::u16string ThisComputer() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD length = static_cast<DWORD>(std::size(name));
  EXPECT_TRUE(GetComputerNameW(name, &length));
  return std::u16string(reinterpret_cast<const char16_t*>(name), length);
}

std::u16string Recased(std::u16string name, bool upper) {
  for (char16_t& c : name) c = static_cast<char16_t>(upper ? std::towupper(c) : std::towlower(c));
  return name;
}

class RemoteObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Succeeded());
    const ComPtr<IClassFactory> factory = test::ProbeFactory::Create([this] { ++created_; });
    ASSERT_EQ(CoRegisterClassObject(kInProcessProbe, factory.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie_),
              S_OK);
  }
  void TearDown() override { CoRevokeClassObject(cookie_); }

  ComInit com_{COINIT_APARTMENTTHREADED};
  DWORD cookie_ = 0;
  int created_ = 0;
};

TEST_F(RemoteObjectTest, LocalNamesAreEmptyOrThisComputerInAnyCase) {
  const std::u16string name = ThisComputer();
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(IsLocalMachineName(u""));
  EXPECT_TRUE(IsLocalMachineName(name));
  EXPECT_TRUE(IsLocalMachineName(Recased(name, false)));
  EXPECT_TRUE(IsLocalMachineName(Recased(name, true)));
  EXPECT_FALSE(IsLocalMachineName(name + u"X"));
  EXPECT_FALSE(IsLocalMachineName(name.substr(1)));
  EXPECT_FALSE(IsLocalMachineName(u"server.example"));
}

TEST_F(RemoteObjectTest, LocalNamesActivateTheClassOfThisProcess) {
  for (const std::u16string& name : {std::u16string(), Recased(ThisComputer(), false)}) {
    const int before = created_;
    const ComPtr<IQvProbe> probe = CreateRemoteComObject<IQvProbe>(kInProcessProbe, name);
    ASSERT_TRUE(probe);
    EXPECT_EQ(created_, before + 1);
    EXPECT_EQ(probe->FailBare(S_FALSE), S_FALSE);  // a call reaches our object
  }
}

TEST_F(RemoteObjectTest, OtherNamesOnlyAskTheRemoteMachine) {
  // Any in-process or local activation would find the class registered above.
  try {
    CreateRemoteComObject<IQvProbe>(kInProcessProbe, u"qv-no-such-host");
    ADD_FAILURE() << "activated";
  } catch (const EOleSysError& e) {
    EXPECT_TRUE(FAILED(e.ErrorCode()));
    EXPECT_FALSE(e.Message().empty());
  }
  EXPECT_EQ(created_, 0);
}

TEST_F(RemoteObjectTest, FailuresRaiseWithTheirCode) {
  struct Case {
    CLSID clsid;
    IID iid;
    HRESULT code;
  } const cases[] = {
      {kUnknownClass, IID_IQvProbe, REGDB_E_CLASSNOTREG},
      {kInProcessProbe, IID_IPersist, E_NOINTERFACE},  // the object refuses the interface
  };
  for (const Case& c : cases) {
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    try {
      CreateRemoteComObject(c.clsid, c.iid, u"", reinterpret_cast<void**>(&object));
      ADD_FAILURE() << "activated";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.Message(), OleErrorText(c.code));
    }
    EXPECT_EQ(object, nullptr);
  }
}

}  // namespace
}  // namespace plat
