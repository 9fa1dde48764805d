// The COM object of the accounting server: IRoroDuroAdmin over an
// AdminSession, its error information, and the test control the object
// offers only when the server runs with the test switch.
#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>

#include "platform/com/ComPtr.h"
#include "platform/core/Variant.h"
#include "server/AdminService.h"
#include "server/RoroDuro.h"
#include "server/ServerModule_win.h"

namespace roro {

// Slots the console never calls answer E_NOTIMPL.
#define QV_RESERVED_SLOT(n) \
  HRESULT STDMETHODCALLTYPE Reserved##n() noexcept override { return E_NOTIMPL; }

// Three interfaces share one object and one reference count; QueryInterface decides which of them
// a client can reach.
class AdminObject final : public IRoroDuroAdmin, public ISupportErrorInfo, public IRoroDuroTestControl {
 public:
  // A data file that cannot be read does not stop the object being made:
  // every call then fails with that reason as its error information.
  static plat::ComPtr<IRoroDuroAdmin> Create(const ServerSettings& settings);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) noexcept override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) noexcept override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) noexcept override;

  HRESULT STDMETHODCALLTYPE Authenticate(VARIANT password, VARIANT* result) noexcept override;
  HRESULT STDMETHODCALLTYPE GetObjectList(LONG kind, VARIANT parent, VARIANT* rows) noexcept override;
  HRESULT STDMETHODCALLTYPE UpdateObject(LONG kind, VARIANT id, VARIANT group, VARIANT state, VARIANT login,
                                         LONG discount, LONG sessions, VARIANT balance, VARIANT name,
                                         VARIANT password, VARIANT* result) noexcept override;
  HRESULT STDMETHODCALLTYPE GetUserRow(VARIANT id, VARIANT* row) noexcept override;
  HRESULT STDMETHODCALLTYPE SetBalanceState(VARIANT id, VARIANT balance, LONG state, VARIANT operatorId,
                                            VARIANT comment, VARIANT* result) noexcept override;
  HRESULT STDMETHODCALLTYPE GetProperties(LONG kind, VARIANT id, VARIANT propertyIds,
                                          VARIANT* values) noexcept override;
  HRESULT STDMETHODCALLTYPE SetProperty(LONG kind, VARIANT id, VARIANT propertyId, VARIANT value,
                                        LONG options) noexcept override;
  HRESULT STDMETHODCALLTYPE SendPopup(VARIANT id, VARIANT text, LONG options) noexcept override;
  // The numbers skipped in this list (42 to 45, 47, 53, 54 and 80) are the slot numbers the
  // methods above pass to Call; the Reserved methods bypass Call, so they are neither recorded nor
  // subject to injections.
  QV_RESERVED_SLOT(07)
  QV_RESERVED_SLOT(08)
  QV_RESERVED_SLOT(09)
  QV_RESERVED_SLOT(10)
  QV_RESERVED_SLOT(11)
  QV_RESERVED_SLOT(12)
  QV_RESERVED_SLOT(13)
  QV_RESERVED_SLOT(14)
  QV_RESERVED_SLOT(15)
  QV_RESERVED_SLOT(16)
  QV_RESERVED_SLOT(17)
  QV_RESERVED_SLOT(18)
  QV_RESERVED_SLOT(19)
  QV_RESERVED_SLOT(20)
  QV_RESERVED_SLOT(21)
  QV_RESERVED_SLOT(22)
  QV_RESERVED_SLOT(23)
  QV_RESERVED_SLOT(24)
  QV_RESERVED_SLOT(25)
  QV_RESERVED_SLOT(26)
  QV_RESERVED_SLOT(27)
  QV_RESERVED_SLOT(28)
  QV_RESERVED_SLOT(29)
  QV_RESERVED_SLOT(30)
  QV_RESERVED_SLOT(31)
  QV_RESERVED_SLOT(32)
  QV_RESERVED_SLOT(33)
  QV_RESERVED_SLOT(34)
  QV_RESERVED_SLOT(35)
  QV_RESERVED_SLOT(36)
  QV_RESERVED_SLOT(37)
  QV_RESERVED_SLOT(38)
  QV_RESERVED_SLOT(39)
  QV_RESERVED_SLOT(40)
  QV_RESERVED_SLOT(41)
  QV_RESERVED_SLOT(46)
  QV_RESERVED_SLOT(48)
  QV_RESERVED_SLOT(49)
  QV_RESERVED_SLOT(50)
  QV_RESERVED_SLOT(51)
  QV_RESERVED_SLOT(52)
  QV_RESERVED_SLOT(55)
  QV_RESERVED_SLOT(56)
  QV_RESERVED_SLOT(57)
  QV_RESERVED_SLOT(58)
  QV_RESERVED_SLOT(59)
  QV_RESERVED_SLOT(60)
  QV_RESERVED_SLOT(61)
  QV_RESERVED_SLOT(62)
  QV_RESERVED_SLOT(63)
  QV_RESERVED_SLOT(64)
  QV_RESERVED_SLOT(65)
  QV_RESERVED_SLOT(66)
  QV_RESERVED_SLOT(67)
  QV_RESERVED_SLOT(68)
  QV_RESERVED_SLOT(69)
  QV_RESERVED_SLOT(70)
  QV_RESERVED_SLOT(71)
  QV_RESERVED_SLOT(72)
  QV_RESERVED_SLOT(73)
  QV_RESERVED_SLOT(74)
  QV_RESERVED_SLOT(75)
  QV_RESERVED_SLOT(76)
  QV_RESERVED_SLOT(77)
  QV_RESERVED_SLOT(78)
  QV_RESERVED_SLOT(79)
  QV_RESERVED_SLOT(81)
  QV_RESERVED_SLOT(82)
  QV_RESERVED_SLOT(83)
  QV_RESERVED_SLOT(84)
  QV_RESERVED_SLOT(85)
  QV_RESERVED_SLOT(86)
  QV_RESERVED_SLOT(87)
  QV_RESERVED_SLOT(88)
  QV_RESERVED_SLOT(89)
  QV_RESERVED_SLOT(90)
  QV_RESERVED_SLOT(91)
  QV_RESERVED_SLOT(92)
  QV_RESERVED_SLOT(93)
  QV_RESERVED_SLOT(94)
  QV_RESERVED_SLOT(95)
  QV_RESERVED_SLOT(96)
  QV_RESERVED_SLOT(97)
  QV_RESERVED_SLOT(98)
  QV_RESERVED_SLOT(99)
  QV_RESERVED_SLOT(100)
  QV_RESERVED_SLOT(101)

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) noexcept override;

  // The test-control methods read and change injections_ and calls_, keyed by the slot numbers
  // Call uses.
  HRESULT STDMETHODCALLTYPE FailSlot(LONG slot, LONG hr, BSTR description) noexcept override;
  HRESULT STDMETHODCALLTYPE EmptyResultAt(LONG slot) noexcept override;
  HRESULT STDMETHODCALLTYPE ClearInjections() noexcept override;
  HRESULT STDMETHODCALLTYPE CallCount(LONG slot, LONG* count) noexcept override;
  HRESULT STDMETHODCALLTYPE LastArguments(LONG slot, VARIANT* arguments) noexcept override;

 private:
  // A canned answer for one slot, consulted by Call only in test mode.
  struct Injection {
    // Returned as the call's HRESULT unless emptyResult is set.
    HRESULT hr = S_OK;
    std::u16string description;  // empty: no error information
    // When set, the call succeeds with an empty result, and hr and description are ignored.
    bool emptyResult = false;
  };
  struct CallRecord {
    // Calls made in test mode, injected ones included.
    long count = 0;
    // Array of the arguments of the latest call, in parameter order.
    plat::Variant arguments;
  };

  // Private so that objects come only from Create, which hands each one out inside a ComPtr.
  explicit AdminObject(bool testMode);
  // Private: only Release deletes the object, when its count reaches 0.
  ~AdminObject();

  // Records the call, applies an injection, then runs body through the
  // session; exceptions become HRESULTs with error information.
  template <class Args, class Body>
  HRESULT Call(int slot, VARIANT* out, Args&& arguments, Body&& body) noexcept;
  // Cached type information for IDispatch; null when the type library cannot be loaded.
  ITypeInfo* TypeInfo();

  // Starts at 1 for the reference Create hands out; atomic, so concurrent AddRef and Release calls
  // lose no counts.
  std::atomic<ULONG> references_{1};
  // Fixed at construction: decides whether QueryInterface offers the test control and whether Call
  // records and injects.
  const bool testMode_;
  // Empty when the data file could not be opened; every call then fails with loadError_.
  std::optional<AdminSession> session_;
  // The message from the failed open; empty when session_ holds a session.
  std::string loadError_;
  // Filled on first use by TypeInfo and released in the destructor before ModuleRelease.
  plat::ComPtr<ITypeInfo> typeInfo_;
  // Keyed by slot; only FailSlot, EmptyResultAt and ClearInjections change it.
  std::map<int, Injection> injections_;
  // Filled by Call in test mode only; ClearInjections leaves it alone.
  std::map<int, CallRecord> calls_;
};

#undef QV_RESERVED_SLOT

}  // namespace roro
