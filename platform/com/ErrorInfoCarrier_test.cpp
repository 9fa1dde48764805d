// Calls into the probe server, a second process: the server's error
// information reaches CheckHr through the proxy, and VARIANTs survive the
// marshalling both ways.
#include "platform/com/ErrorInfoCarrier.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/ComOwners.h"
#include "platform/com/OleErrors.h"
#include "platform/com/OleVariant.h"
#include "platform/com/ProbeObject_win.h"
#include "platform/gdi/UniqueHandle.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

struct KernelHandleTraits {
  using Handle = HANDLE;
  static HANDLE InvalidValue() { return nullptr; }
  static void Free(HANDLE handle) { CloseHandle(handle); }
};
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

// The probe server for one test at a time, across the test processes that
// ctest runs in parallel (those of other build trees included): a server
// ends with its last object, and an activation that reaches one that is
// ending fails. Wine 8.0 hands one registration to several clients, so
// REGCLS_SINGLEUSE does not keep them apart.
class ServerTurn {
 public:
  ServerTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\QuorvendaComProbeServer")) {
    const DWORD wait = mutex_ ? WaitForSingleObject(mutex_.get(), 120000) : WAIT_FAILED;
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  ~ServerTurn() {
    if (held_) ReleaseMutex(mutex_.get());
  }
  ServerTurn(const ServerTurn&) = delete;
  ServerTurn& operator=(const ServerTurn&) = delete;
  bool Held() const { return held_; }

 private:
  UniqueKernelHandle mutex_;
  bool held_ = false;
};

std::wstring ServerPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring result(path, length);
  result.resize(result.find_last_of(L"\\/") + 1);
  return result + L"qv_com_probe_server.exe";
}

constexpr wchar_t kServerKey[] = L"CLSID\\{EA33A2A6-03D9-4BA1-90A0-AE4C79BE4E66}\\LocalServer32";

bool ClassRegisteredAt(const std::wstring& path) {
  wchar_t value[MAX_PATH];
  DWORD size = sizeof value;
  return RegGetValueW(HKEY_CLASSES_ROOT, kServerKey, nullptr, RRF_RT_REG_SZ, nullptr, value, &size) ==
             ERROR_SUCCESS &&
         path == value;
}

// Wine 8.0 records the path with the "\\?\" prefix of long paths.
bool TypeLibraryRegisteredAt(const std::wstring& path) {
  UniqueBstr registered;
  if (QueryPathOfRegTypeLib(LIBID_QvProbeLib, 1, 0, LOCALE_NEUTRAL, registered.put()) != S_OK) return false;
  std::u16string_view value = registered.View();
  if (value.starts_with(u"\\\\?\\")) value.remove_prefix(4);
  return value == std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size());
}

// The probe server as COM finds it: its class and its type library, which
// the proxies of IQvProbe are made from; written only when they point
// elsewhere (another build tree), as rewriting the type library's keys
// under a running activation makes it fail. Wine 8.0: classes
// under HKEY_CURRENT_USER\Software\Classes are not seen by activation (it
// answers REGDB_E_CLASSNOTREG), so the class goes where the type library goes.
void RegisterServer() {
  const std::wstring path = ServerPath();
  ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the probe server is not built";
  if (!ClassRegisteredAt(path)) {
    const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, kServerKey, nullptr, REG_SZ, path.c_str(),
                                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    ASSERT_EQ(status, ERROR_SUCCESS);
  }
  if (!TypeLibraryRegisteredAt(path)) {
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, library.put()), S_OK);
  }
  ASSERT_TRUE(ClassRegisteredAt(path));
  ASSERT_TRUE(TypeLibraryRegisteredAt(path));
}

class ErrorInfoCarrierTest : public ::testing::Test {
 protected:
  // Registered here, not once per suite: a failed registration must fail
  // each test, not skip it.
  void SetUp() override {
    ASSERT_TRUE(turn_.Held());
    ASSERT_NO_FATAL_FAILURE(RegisterServer());
    ASSERT_TRUE(com_.Succeeded());
    EXPECT_EQ(InstallErrorInfoCarrier(), RunningUnderWine());
    ASSERT_EQ(CoCreateInstance(CLSID_QvProbe, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(probe_.put())), S_OK);
    LONG id = 0;
    ASSERT_EQ(probe_->ProcessId(&id), S_OK);
    ASSERT_NE(static_cast<DWORD>(id), GetCurrentProcessId());
    server_.reset(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id)));
    ASSERT_TRUE(server_);
  }

  // The turn passes on only once the server has ended.
  void TearDown() override {
    // Error information a test left on the thread may stand for the server's
    // object: it goes before the server ends, not at the process's exit.
    SetErrorInfo(0, nullptr);
    probe_.reset();
    if (server_) {
      EXPECT_EQ(WaitForSingleObject(server_.get(), 30000), WAIT_OBJECT_0);
    }
  }

  ServerTurn turn_;
  ComInit com_{COINIT_APARTMENTTHREADED};
  ComPtr<IQvProbe> probe_;
  UniqueKernelHandle server_;
};

TEST_F(ErrorInfoCarrierTest, ServerErrorInformationReachesTheClient) {
  const UniqueBstr source(u"RoroDuro.Admin");
  const UniqueBstr description(u"Неверный пароль API");
  const UniqueBstr helpFile(u"C:\\Help\\admin.chm");
  const HRESULT hr = probe_->Fail(E_ACCESSDENIED, source.get(), description.get(), helpFile.get(), 77);
  ASSERT_EQ(hr, E_ACCESSDENIED);
  try {
    CheckHr(hr, probe_.get(), IID_IQvProbe);
    ADD_FAILURE() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), Ansi(u8"Неверный пароль API"));
    EXPECT_EQ(e.ErrorCode(), E_ACCESSDENIED);
    EXPECT_EQ(e.ErrorCode() & 0xFF, 5);
    EXPECT_EQ(e.Source(), "RoroDuro.Admin");
    EXPECT_EQ(e.HelpFile(), "C:\\Help\\admin.chm");
    EXPECT_EQ(e.HelpContext(), 77u);
  }
}

TEST_F(ErrorInfoCarrierTest, AFailureWithoutInformationIsTheSystemsAfterAnEarlierOne) {
  const UniqueBstr text(u"left over");
  // A success that leaves error information behind, as a careless server may.
  ASSERT_EQ(probe_->Fail(S_OK, text.get(), text.get(), nullptr, 0), S_OK);
  const HRESULT hr = probe_->FailBare(E_INVALIDARG);
  ASSERT_EQ(hr, E_INVALIDARG);
  try {
    CheckHr(hr, probe_.get(), IID_IQvProbe);
    ADD_FAILURE() << "no exception";
  } catch (const EOleException& e) {
    ADD_FAILURE() << "stale error information: " << e.Message();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_INVALIDARG);
    EXPECT_EQ(e.Message(), OleErrorText(E_INVALIDARG));
  }
}

TEST_F(ErrorInfoCarrierTest, NestedArraysCrossTheProcessBoundary) {
  const Variant rows = Variant::FromArray({
      Variant::FromArray({Variant::FromOleStr(u"Группа"), Variant::FromOleStr(u"{C0FFEE}"),
                          Variant::FromCurrency(Currency{15000}), Variant::FromDate(45356.5)}),
      Variant::FromArray({Variant::Null(), Variant(), Variant::FromBoolean(true), Variant::FromInt64(-1),
                          Variant::FromBytes({0, 5, 8, 48})}, 1),
      Variant::FromArray({}),
  });
  const UniqueVariant in = ToVARIANT(rows);
  UniqueVariant out;
  CheckHr(probe_->Echo(in.get(), out.put()), probe_.get(), IID_IQvProbe);
  const Variant back = FromVARIANT(out.get());
  EXPECT_TRUE(back.Equals(rows));
  EXPECT_EQ(back.ArrayItem(0).ArrayItem(2).Type(), varCurrency);
  EXPECT_EQ(back.ArrayItem(0).ArrayItem(3).Type(), varDate);
  EXPECT_EQ(back.ArrayItem(1).ArrayLowBound(), 1);
  EXPECT_EQ(back.ArrayItem(1).ArrayItem(1).Type(), varNull);
  EXPECT_EQ(back.ArrayItem(1).ArrayItem(5).Type(), varByteArray);
  EXPECT_EQ(back.ArrayItem(2).ArrayHighBound(), -1);
}

TEST_F(ErrorInfoCarrierTest, TheServersOwnConversionFailureArrivesAsItsText) {
  // A VARIANT the server cannot convert: its EVariantError comes back as
  // error information through the server's COM boundary.
  UniqueVariant in;
  VARIANT* slot = in.put();
  V_DECIMAL(slot) = DECIMAL{};  // overlaps the type field, so it goes first
  V_VT(slot) = VT_DECIMAL;
  UniqueVariant out;
  const HRESULT hr = probe_->Echo(in.get(), out.put());
  EXPECT_EQ(hr, E_FAIL);
  try {
    CheckHr(hr, probe_.get(), IID_IQvProbe);
    ADD_FAILURE() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message(), "Unsupported VARIANT type 0x000E");
    EXPECT_EQ(e.Source(), "QvProbe");
  }
}

}  // namespace
}  // namespace plat
