// The in-process server through COM, as the console reaches it: registered
// by DllRegisterServer, created with CoCreateInstance and called through the
// generated interface, failures turned into exceptions by CheckHr.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/com/OleErrors.h"
#include "server/AdminObject_win.h"
#include "server/RoroDuro.h"
#include "server/ServerTestData_win.h"

namespace roro::test {
namespace {

using plat::CheckHr;
using plat::Variant;

// The same byte-exact reader as in the admin tests, used to show that a corrupt file is left
// unchanged.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A byte array 0..7 holding the ids the console's user load asks for.
plat::UniqueVariant ConsolePropertyIds() {
  // ToVARIANT makes this a VT_ARRAY | VT_UI1 VARIANT, as the properties test asserts.
  return plat::ToVARIANT(Variant::FromBytes({0, 5, 8, 48, 6, 44, 61, 69}));
}

// Each test registers the server, points it at fresh test data and creates an object with
// CoCreateInstance, so every call goes through COM.
class ServerDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // turn_ and com_ are built before SetUp runs; these checks stop the test if the ServerTurn is
    // not held or COM failed to initialise.
    ASSERT_TRUE(turn_.Held());
    ASSERT_TRUE(com_.Succeeded());
    // The data is put in place before the object exists, because the store loads the file along
    // with the object.
    UseTestData(path_);
    // An empty string means registration succeeded; otherwise the assertion prints the returned
    // text.
    ASSERT_EQ(RegisterInProcServer(), "");
    ASSERT_EQ(CoCreateInstance(CLSID_CoRoroDuroAdmin, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(admin_.put())),
              S_OK);
  }
  void TearDown() override {
    admin_.reset();
    // The object is released first, so its store has let go of the file before it is deleted.
    DeleteFileA(path_.c_str());
  }

  void Authenticate() {
    const plat::UniqueVariant password = Wide(kApiPassword);
    plat::UniqueVariant result;
    // CheckHr turns a failing HRESULT into an exception, taking the error information the object
    // set for IID_IRoroDuroAdmin.
    CheckHr(admin_->Authenticate(password.get(), result.put()), admin_.get(), IID_IRoroDuroAdmin);
  }

  // The query gives null when the object does not expose the test interface.
  plat::ComPtr<IRoroDuroTestControl> Control() { return admin_.As<IRoroDuroTestControl>(); }

  ServerTurn turn_;
  // This thread joins a single-threaded apartment.
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  std::string path_ = TempDataPath("dll");
  plat::ComPtr<IRoroDuroAdmin> admin_;
};

TEST_F(ServerDllTest, AuthenticationIsNeededAndAWrongPasswordIsRefusedWithItsReason) {
  const plat::UniqueVariant empty = Wide(u"");
  plat::UniqueVariant rows;
  try {
    // The call fails with E_ACCESSDENIED, and its error information names the server as its
    // source.
    CheckHr(admin_->GetObjectList(3, empty.get(), rows.put()), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "listed before authentication";
  } catch (const plat::EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), E_ACCESSDENIED);
    EXPECT_EQ(e.Source(), "RoroDuro.Admin");
  }
  const plat::UniqueVariant wrong = Wide(u"ключ");
  plat::UniqueVariant result;
  try {
    CheckHr(admin_->Authenticate(wrong.get(), result.put()), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "a wrong password passed";
  } catch (const plat::EOleException& e) {
    // Only the low byte of the code is checked, together with the Russian message.
    EXPECT_EQ(e.ErrorCode() & 0xFF, 5);
    EXPECT_EQ(e.Message(), plat::Ansi(u8"Неверный пароль API"));
  }
  Authenticate();
}

TEST_F(ServerDllTest, ObjectListsAreArraysOfRowArrays) {
  Authenticate();
  const plat::UniqueVariant all = Wide(u"");
  plat::UniqueVariant groups;
  CheckHr(admin_->GetObjectList(2, all.get(), groups.put()), admin_.get(), IID_IRoroDuroAdmin);
  // Lists come back as a SAFEARRAY of VARIANTs, each element itself a row array.
  ASSERT_EQ(V_VT(&groups.get()), VT_ARRAY | VT_VARIANT);
  const Variant groupRows = plat::FromVARIANT(groups.get());
  // The test data has two groups, indices 0 and 1.
  ASSERT_EQ(groupRows.ArrayHighBound(), 1);
  // Strings cross COM as BSTRs, so the group name arrives as varOleStr and matches the wide text.
  EXPECT_EQ(groupRows.ArrayItem(0).ArrayItem(0).Type(), plat::varOleStr);
  EXPECT_EQ(groupRows.ArrayItem(0).ArrayItem(0).ToWide(), u"Общий зал");

  const plat::UniqueVariant vip = Wide(u"VIP");
  plat::UniqueVariant users;
  CheckHr(admin_->GetObjectList(3, vip.get(), users.put()), admin_.get(), IID_IRoroDuroAdmin);
  ASSERT_EQ(V_VT(&users.get()), VT_ARRAY | VT_VARIANT);
  const Variant userRows = plat::FromVARIANT(users.get());
  ASSERT_EQ(userRows.ArrayHighBound(), 0);
  // Column 1 of a user row holds the GUID, returned in wide form.
  EXPECT_EQ(userRows.ArrayItem(0).ArrayItem(1).ToWide(), kAnnGuidW);

  plat::UniqueVariant row;
  const plat::UniqueVariant ann = Wide(kAnnGuidW);
  CheckHr(admin_->GetUserRow(ann.get(), row.put()), admin_.get(), IID_IRoroDuroAdmin);
  const Variant columns = plat::FromVARIANT(row.get());
  EXPECT_EQ(columns.ArrayItem(0).ToWide(), u"Анна Петрова");
  EXPECT_EQ(columns.ArrayItem(4).ToInt32(), 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(columns.ArrayItem(19).ToFloat()), 150.25);
}

TEST_F(ServerDllTest, PropertiesComeBackInTheOrderAskedOrAsOneNumber) {
  Authenticate();
  const plat::UniqueVariant ann = Wide(kAnnGuidW);
  const plat::UniqueVariant ids = ConsolePropertyIds();
  // The ids really do cross COM as a byte array.
  ASSERT_EQ(V_VT(&ids.get()), VT_ARRAY | VT_UI1);
  plat::UniqueVariant values;
  CheckHr(admin_->GetProperties(3, ann.get(), ids.get(), values.put()), admin_.get(), IID_IRoroDuroAdmin);
  const Variant list = plat::FromVARIANT(values.get());
  ASSERT_EQ(list.ArrayHighBound(), 7);
  EXPECT_EQ(list.ArrayItem(0).ToWide(), u"Анна Петрова");
  EXPECT_EQ(list.ArrayItem(1).ToAnsi(), "ann");
  EXPECT_EQ(list.ArrayItem(2).ToAnsi(), "VIP");
  EXPECT_DOUBLE_EQ(static_cast<double>(list.ArrayItem(3).ToFloat()), 150.25);
  EXPECT_EQ(list.ArrayItem(4).ToAnsi(), "a1");
  EXPECT_EQ(list.ArrayItem(5).Type(), plat::varBoolean);
  EXPECT_TRUE(list.ArrayItem(5).ToBool());
  EXPECT_EQ(list.ArrayItem(6).ToAnsi(), "10.0.0.7");
  // The logon time is only checked to be present.
  EXPECT_FALSE(list.ArrayItem(7).ToAnsi().empty());

  const plat::UniqueVariant current = plat::ToVARIANT(Variant::FromInteger(23));
  plat::UniqueVariant balance;
  CheckHr(admin_->GetProperties(3, ann.get(), current.get(), balance.put()), admin_.get(), IID_IRoroDuroAdmin);
  // A single id gives a bare VT_R8 double rather than an array.
  EXPECT_EQ(V_VT(&balance.get()), VT_R8);
  EXPECT_DOUBLE_EQ(V_R8(&balance.get()), 150.25);
}

TEST_F(ServerDllTest, BothWriteSlotsSetTheBalanceAndOnlyTheJournalledOneRecordsIt) {
  Authenticate();
  const plat::UniqueVariant ann = Wide(kAnnGuidW);
  const plat::UniqueVariant minusOne = plat::ToVARIANT(Variant::FromInteger(-1));
  const plat::UniqueVariant noText = Wide(u"");
  const plat::UniqueVariant first = plat::ToVARIANT(Variant::FromDouble(250.25));
  plat::UniqueVariant r44;
  // UpdateObject (r44) sets 250.25 without a history entry; SetBalanceState (r47) then sets 300
  // and records the old 250.25.
  CheckHr(admin_->UpdateObject(3, ann.get(), minusOne.get(), minusOne.get(), minusOne.get(), -1, -1, first.get(),
                               noText.get(), noText.get(), r44.put()),
          admin_.get(), IID_IRoroDuroAdmin);
  // Each of the two calls returns a result that is not empty.
  EXPECT_NE(V_VT(&r44.get()), VT_EMPTY);

  const plat::UniqueVariant second = plat::ToVARIANT(Variant::FromDouble(300));
  const plat::UniqueVariant op = Wide(u"admin");
  const plat::UniqueVariant comment = Wide(u"Quorvenda (admin)");
  plat::UniqueVariant r47;
  CheckHr(admin_->SetBalanceState(ann.get(), second.get(), -1, op.get(), comment.get(), r47.put()), admin_.get(),
          IID_IRoroDuroAdmin);
  EXPECT_NE(V_VT(&r47.get()), VT_EMPTY);

  // The second change came right after the first was written and may be
  // held; once the last object has gone, the file holds both changes and one
  // history entry.
  admin_.reset();
  // With the last object gone, the store has written anything it held.
  const AdminData saved = LoadAdminData(path_);
  EXPECT_DOUBLE_EQ(saved.users[0].balance, 300);
  EXPECT_EQ(saved.users[0].state, 1);
  ASSERT_EQ(saved.users[0].history.size(), 1u);
  EXPECT_DOUBLE_EQ(saved.users[0].history[0].oldBalance, 250.25);
  EXPECT_EQ(saved.users[0].history[0].operatorId, "admin");
  EXPECT_EQ(saved.users[0].history[0].comment, "Quorvenda (admin)");

  // A new object after the last one went reads the file again.
  ASSERT_EQ(CoCreateInstance(CLSID_CoRoroDuroAdmin, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(admin_.put())), S_OK);
  // The new object loads the file afresh and needs its own authentication.
  Authenticate();
  const plat::UniqueVariant current = plat::ToVARIANT(Variant::FromInteger(23));
  plat::UniqueVariant balance;
  CheckHr(admin_->GetProperties(3, ann.get(), current.get(), balance.put()), admin_.get(), IID_IRoroDuroAdmin);
  // Reading 300 through a new store shows the value came from the file.
  EXPECT_DOUBLE_EQ(V_R8(&balance.get()), 300);
}

TEST_F(ServerDllTest, PasswordAndPopupAreKept) {
  Authenticate();
  const plat::UniqueVariant ann = Wide(kAnnGuidW);
  const plat::UniqueVariant passwordId = plat::ToVARIANT(Variant::FromInteger(6));
  const plat::UniqueVariant password = Wide(u"пароль-2");
  // The wide Cyrillic password is kept in the code page, which is what the reload compares.
  CheckHr(admin_->SetProperty(3, ann.get(), passwordId.get(), password.get(), 0), admin_.get(), IID_IRoroDuroAdmin);
  const plat::UniqueVariant text = Wide(u"Ваш баланс пополнен на 100,00 р.");
  CheckHr(admin_->SendPopup(ann.get(), text.get(), 0), admin_.get(), IID_IRoroDuroAdmin);

  admin_.reset();  // the pop-up came right after the password and may be held until now
  const AdminData saved = LoadAdminData(path_);
  EXPECT_EQ(saved.users[0].password, plat::Ansi(u8"пароль-2"));
  ASSERT_EQ(saved.users[0].popups.size(), 1u);
  EXPECT_EQ(saved.users[0].popups[0].text, plat::Ansi(u8"Ваш баланс пополнен на 100,00 р."));
}

TEST_F(ServerDllTest, InjectedFailuresArriveWithOrWithoutErrorInformation) {
  // The registered object exposes the test interface; a plain AdminObject does not, as a later
  // test shows.
  const plat::ComPtr<IRoroDuroTestControl> control = Control();
  ASSERT_TRUE(control);
  Authenticate();
  const plat::UniqueBstr described(u"Сервер занят");
  const plat::UniqueBstr bare;
  // As the calls below show, GetProperties reaches slot 53 and SetProperty reaches slot 54. Slot
  // 53 fails with a description and slot 54 with an empty one.
  ASSERT_EQ(control->FailSlot(53, E_ACCESSDENIED, described.get()), S_OK);
  ASSERT_EQ(control->FailSlot(54, static_cast<LONG>(RPC_E_DISCONNECTED), bare.get()), S_OK);
  // Slot 47, SetBalanceState, is made to return an empty result instead of failing.
  ASSERT_EQ(control->EmptyResultAt(47), S_OK);

  const plat::UniqueVariant ann = Wide(kAnnGuidW);
  const plat::UniqueVariant ids = ConsolePropertyIds();
  plat::UniqueVariant values;
  try {
    CheckHr(admin_->GetProperties(3, ann.get(), ids.get(), values.put()), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "no failure";
  } catch (const plat::EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), E_ACCESSDENIED);
    EXPECT_EQ(e.Message(), plat::Ansi(u8"Сервер занят"));
  }
  const plat::UniqueVariant six = plat::ToVARIANT(Variant::FromInteger(6));
  try {
    CheckHr(admin_->SetProperty(3, ann.get(), six.get(), ann.get(), 0), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "no failure";
  } catch (const plat::EOleException& e) {
    // The EOleException handler comes first, so the case where error information is present is
    // caught here and reported; with none, CheckHr must raise EOleSysError.
    ADD_FAILURE() << "error information where none was set: " << e.Message();
  } catch (const plat::EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), RPC_E_DISCONNECTED);
  }
  const plat::UniqueVariant sum = plat::ToVARIANT(Variant::FromDouble(1));
  const plat::UniqueVariant op = Wide(u"op");
  plat::UniqueVariant r47;
  CheckHr(admin_->SetBalanceState(ann.get(), sum.get(), -1, op.get(), op.get(), r47.put()), admin_.get(),
          IID_IRoroDuroAdmin);
  // The injected result arrives as VT_EMPTY, and the file's balance is unchanged.
  EXPECT_EQ(V_VT(&r47.get()), VT_EMPTY);
  EXPECT_DOUBLE_EQ(LoadAdminData(path_).users[0].balance, 150.25);  // nothing was written

  // Every slot's last arguments are kept, injected or not.
  LONG count = 0;
  // The counter shows the call reached slot 47 exactly once.
  ASSERT_EQ(control->CallCount(47, &count), S_OK);
  EXPECT_EQ(count, 1);
  plat::UniqueVariant arguments;
  ASSERT_EQ(control->LastArguments(47, arguments.put()), S_OK);
  const Variant received = plat::FromVARIANT(arguments.get());
  // Five arguments were kept: the GUID, the amount as a double, state -1, then operator and
  // comment.
  ASSERT_EQ(received.ArrayHighBound(), 4);
  EXPECT_EQ(received.ArrayItem(0).ToWide(), kAnnGuidW);
  EXPECT_EQ(received.ArrayItem(1).Type(), plat::varDouble);
  EXPECT_EQ(received.ArrayItem(2).ToInt32(), -1);

  ASSERT_EQ(control->ClearInjections(), S_OK);
  // After ClearInjections the same call succeeds, since CheckHr would throw otherwise.
  CheckHr(admin_->GetProperties(3, ann.get(), ids.get(), values.put()), admin_.get(), IID_IRoroDuroAdmin);
}

TEST_F(ServerDllTest, TheTestControlNeedsTheTestSwitch) {
  ServerSettings settings;
  settings.dataFile = path_;
  // Created without the test switch in its settings, the object lacks the test interface but
  // supports ISupportErrorInfo.
  const plat::ComPtr<IRoroDuroAdmin> plain = AdminObject::Create(settings);
  EXPECT_FALSE(plain.As<IRoroDuroTestControl>());
  EXPECT_TRUE(plain.As<ISupportErrorInfo>());
  // Slots the console never calls are declared but not served.
  EXPECT_EQ(plain->Reserved46(), E_NOTIMPL);
  EXPECT_EQ(plain->Reserved07(), E_NOTIMPL);
}

TEST_F(ServerDllTest, NamesAndCallsReachTheMethodsThroughIDispatch) {
  const plat::ComPtr<IDispatch> dispatch = admin_.As<IDispatch>();
  ASSERT_TRUE(dispatch);
  OLECHAR name[] = L"Authenticate";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  // The name maps to DISPID 42.
  EXPECT_EQ(id, 42);
  plat::UniqueVariant password = Wide(kApiPassword);
  // This is a shallow copy of the VARIANT: password still owns the BSTR, and under COM rules
  // Invoke does not free the arguments it is given.
  VARIANT argument = password.get();
  // One positional argument and no named ones.
  DISPPARAMS params{&argument, nullptr, 1, 0};
  plat::UniqueVariant result;
  ASSERT_EQ(dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.put(), nullptr,
                             nullptr),
            S_OK);
  EXPECT_EQ(V_VT(&result.get()), VT_BOOL);
  const plat::UniqueVariant all = Wide(u"");
  plat::UniqueVariant rows;
  // Invoke authenticated this same object, so the direct interface call now succeeds.
  EXPECT_EQ(admin_->GetObjectList(3, all.get(), rows.put()), S_OK);  // authenticated through Invoke
}

TEST_F(ServerDllTest, ACorruptDataFileIsNamedInEveryFailureAndLeftAsItWas) {
  admin_.reset();  // the store goes with its last object
  // The file ends inside an element, so it cannot be parsed.
  const std::string damaged = "<RoroDuro ApiPassword=\"x\"><Users><User";
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
  // Creation succeeds even with the bad file; the failure comes with the first call.
  ASSERT_EQ(CoCreateInstance(CLSID_CoRoroDuroAdmin, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(admin_.put())), S_OK);
  const plat::UniqueVariant password = Wide(u"x");
  plat::UniqueVariant result;
  try {
    CheckHr(admin_->Authenticate(password.get(), result.put()), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "a corrupt file served";
  } catch (const plat::EOleException& e) {
    // E_FAIL, with a message that names the file path.
    EXPECT_EQ(e.ErrorCode(), E_FAIL);
    EXPECT_NE(e.Message().find(path_), std::string::npos) << e.Message();
  }
  // The failed load leaves the file byte for byte as it was written.
  EXPECT_EQ(ReadAll(path_), damaged);
}

}  // namespace
}  // namespace roro::test
