// Failing HRESULTs through CheckHr against an in-process object: with error
// information, without it, and from an object that does not supply it.
#include "platform/com/OleErrors.h"

#include <gtest/gtest.h>

#include "platform/com/ComOwners.h"
#include "platform/com/ErrorInfoCarrier.h"
#include "platform/com/ProbeObject_win.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// The system's own text for a code, read here without our helper.
std::string SystemText(HRESULT hr) {
  wchar_t buffer[512];
  // When the system has no text, FormatMessageW returns 0, so length stays 0 and the result is
  // empty. CodesWithoutSystemTextNameTheCode relies on this.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(hr), 0, buffer, 512, nullptr);
  // Trailing CR, LF and spaces are cut so the text compares equal to OleErrorText, which drops the
  // line break the system appends.
  while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r' || buffer[length - 1] == L' ')) {
    --length;
  }
  return WideToAnsi(std::u16string(reinterpret_cast<const char16_t*>(buffer), length));
}

bool ThreadHasErrorInfo() {
  ComPtr<IErrorInfo> info;
  // GetErrorInfo hands over and clears the thread's error information, so this check also consumes
  // it.
  return GetErrorInfo(0, info.put()) == S_OK;
}

class OleErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Succeeded());
    // Error information left by an earlier test would otherwise be taken by this test's first
    // CheckHr.
    SetErrorInfo(0, nullptr);
  }

  // Calls Fail on the probe and hands its HRESULT to CheckHr.
  void FailThroughCheckHr(IQvProbe* probe, HRESULT code, std::u16string_view source,
                          std::u16string_view description, std::u16string_view helpFile, LONG context,
                          REFIID iid = IID_IQvProbe) {
    const UniqueBstr s(source), d(description), h(helpFile);
    const HRESULT hr = probe->Fail(code, s.get(), d.get(), h.get(), context);
    // An ASSERT here returns only from the helper. CheckHr is then skipped and the caller's "no
    // exception" failure is reported as well.
    ASSERT_EQ(hr, code);
    CheckHr(hr, probe, iid);
  }

  // com_ is declared before probe_, so COM is initialised before the probe is created and the
  // probe is released before CoUninitialize.
  ComInit com_{COINIT_APARTMENTTHREADED};
  ComPtr<IQvProbe> probe_ = test::ProbeObject::Create(true);
};

TEST_F(OleErrorsTest, ErrorInformationBecomesEOleException) {
  struct Case {
    HRESULT code;
    std::u16string source, description, helpFile;
    LONG context;
    // The second case keeps its description's trailing CR LF unchanged, unlike system texts. The
    // third case's context of -1 arrives as DWORD 0xFFFFFFFF.
    std::string message;
  } const cases[] = {
      {E_ACCESSDENIED, u"RoroDuro", u"Неверный пароль API", u"admin.chm", 12, Ansi(u8"Неверный пароль API")},
      {HRESULT(0x80040201), u"", u"Login failed\r\n", u"", 0, "Login failed\r\n"},
      {E_FAIL, u"Server", u"Ёлка €", u"", -1, Ansi(u8"Ёлка €")},
  };
  for (const Case& c : cases) {
    try {
      FailThroughCheckHr(probe_.get(), c.code, c.source, c.description, c.helpFile, c.context);
      ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.Source(), WideToAnsi(c.source));
      EXPECT_EQ(e.HelpFile(), WideToAnsi(c.helpFile));
      EXPECT_EQ(e.HelpContext(), static_cast<DWORD>(c.context));
      EXPECT_STREQ(e.ClassName(), "EOleException");
    }
    // Each case must leave the thread without error information, or the next case's check would be
    // meaningless.
    EXPECT_FALSE(ThreadHasErrorInfo()) << "CheckHr leaves the information it used";
  }
}

TEST_F(OleErrorsTest, TheLowByteOfAnAccessDeniedCodeIsFive) {
  try {
    FailThroughCheckHr(probe_.get(), E_ACCESSDENIED, u"", u"нет доступа", u"", 0);
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {  // how the console catches both kinds
    // E_ACCESSDENIED is 0x80070005, which wraps the Win32 code ERROR_ACCESS_DENIED (5) in its low
    // bits.
    EXPECT_EQ(e.ErrorCode() & 0xFF, 5);
    // Although it is caught as the base, the object is the server's kind, because the probe
    // supplied error information.
    EXPECT_NE(dynamic_cast<const EOleException*>(&e), nullptr);
  }
}

TEST_F(OleErrorsTest, AnEmptyDescriptionGivesTheSystemsText) {
  try {
    FailThroughCheckHr(probe_.get(), E_INVALIDARG, u"Server", u"", u"", 0);
    ADD_FAILURE() << "no exception";
  } catch (const EOleException& e) {
    // With an empty description the message falls back to the system's text, while Source still
    // comes from the object.
    EXPECT_EQ(e.Message(), SystemText(E_INVALIDARG));
    EXPECT_EQ(e.Source(), "Server");
  }
}

TEST_F(OleErrorsTest, AFailureWithoutInformationIsASystemError) {
  for (const HRESULT code : {E_ACCESSDENIED, E_INVALIDARG}) {
    // FailBare fails without setting error information, so CheckHr must raise the system's kind.
    const HRESULT hr = probe_->FailBare(code);
    try {
      CheckHr(hr, probe_.get(), IID_IQvProbe);
      ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
      ADD_FAILURE() << "server's kind: " << e.Message();
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), code);
      // If the system had no text, both sides would be empty and the equality below would prove
      // nothing.
      ASSERT_FALSE(SystemText(code).empty());
      EXPECT_EQ(e.Message(), SystemText(code));
      EXPECT_STREQ(e.ClassName(), "EOleSysError");
    }
  }
}

TEST_F(OleErrorsTest, SystemTextsArriveInTheAnsiCodePage) {
  if (!RunningUnderWine() || PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_RUSSIAN) {
    GTEST_SKIP() << "the texts below are Wine's Russian ones";
  }
  // Ansi turns the UTF-8 literals into the ANSI code page, so they compare byte for byte with
  // OleErrorText's result.
  EXPECT_EQ(OleErrorText(E_ACCESSDENIED), Ansi(u8"Доступ запрещён."));
  EXPECT_EQ(OleErrorText(E_INVALIDARG), Ansi(u8"Неверный параметр."));
}

TEST_F(OleErrorsTest, InformationCountsOnlyWhenTheObjectSuppliesItForTheInterface) {
  const ComPtr<IQvProbe> silent = test::ProbeObject::Create(false);
  struct Case {
    IQvProbe* object;
    IID iid;
  } const cases[] = {
      {silent.get(), IID_IQvProbe},   // ISupportErrorInfo says no
      {probe_.get(), IID_IPersist},   // says yes, but for another interface
  };
  for (const Case& c : cases) {
    try {
      FailThroughCheckHr(c.object, E_ACCESSDENIED, u"Server", u"not for the caller", u"", 0, c.iid);
      ADD_FAILURE() << "no exception";
    } catch (const EOleException& e) {
      ADD_FAILURE() << "server's kind: " << e.Message();
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.Message(), SystemText(E_ACCESSDENIED));
    }
    // Even when the information is not used, CheckHr takes it, so it cannot attach itself to a
    // later failure.
    EXPECT_FALSE(ThreadHasErrorInfo()) << "left for a later failure";
  }
  const UniqueBstr d(u"no object to ask");
  // This leaves error information on the thread. With a null object there is nothing to ask
  // through ISupportErrorInfo, so CheckHr must raise the system's kind and still clear the
  // information.
  probe_->Fail(E_FAIL, nullptr, d.get(), nullptr, 0);
  EXPECT_THROW(CheckHr(E_FAIL, nullptr, IID_IQvProbe), EOleSysError);
  EXPECT_FALSE(ThreadHasErrorInfo());
}

TEST_F(OleErrorsTest, SuccessCodesPass) {
  EXPECT_NO_THROW(CheckHr(S_OK, probe_.get(), IID_IQvProbe));
  // S_FALSE is a success code, so neither check raises.
  EXPECT_NO_THROW(CheckHr(S_FALSE, probe_.get(), IID_IQvProbe));
  EXPECT_NO_THROW(OleCheck(S_OK));
  EXPECT_NO_THROW(OleCheck(S_FALSE));
}

TEST_F(OleErrorsTest, OleCheckRaisesTheSystemsKind) {
  try {
    OleCheck(E_ACCESSDENIED);
    ADD_FAILURE() << "no exception";
  } catch (const EOleError& e) {
    // Catching the root class and casting checks where the exception sits in the hierarchy: it is
    // an EOleSysError but not an EOleException.
    const auto* sys = dynamic_cast<const EOleSysError*>(&e);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->ErrorCode(), E_ACCESSDENIED);
    EXPECT_EQ(e.Message(), SystemText(E_ACCESSDENIED));
    EXPECT_EQ(dynamic_cast<const EOleException*>(&e), nullptr);
  }
}

TEST_F(OleErrorsTest, CodesWithoutSystemTextNameTheCode) {
  // This code has no system text, so the fallback wording is what is tested. The assert stops the
  // test if the system ever gains a text for it.
  ASSERT_TRUE(SystemText(HRESULT(0x80041234)).empty());
  EXPECT_EQ(OleErrorText(HRESULT(0x80041234)), "Unknown COM error 0x80041234");
  const HRESULT hr = probe_->FailBare(HRESULT(0x80041234));
  try {
    CheckHr(hr, probe_.get(), IID_IQvProbe);
    ADD_FAILURE() << "no exception";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.Message(), "Unknown COM error 0x80041234");
  }
}

}  // namespace
}  // namespace plat
