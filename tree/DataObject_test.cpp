// The clipboard format registry, the tree's list of offered formats and the
// tree's data object, spoken to through COM (and through the OLE clipboard).
#include <windows.h>

#include <ole2.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "tree/ClipboardFormats_win.h"
#include "tree/DataObject_win.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::TreeTest;

// Returns 0 for a name the registry does not know, because the number starts at 0 and
// FindTreeFormat leaves it alone on a miss.
UINT FormatNumber(const char* name) {
  UINT number = 0;
  FindTreeFormat(name, number);
  return number;
}

// The same request shape that the numbered RegisterTreeFormat stores, so it matches registry
// entries field for field.
FORMATETC HGlobalFormat(UINT number) {
  return {static_cast<CLIPFORMAT>(number), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// A global block holding `text`'s bytes.
HGLOBAL GlobalText(const std::string& text) {
  // A movable block must be locked to get a pointer; the bytes are copied without a terminating
  // zero.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size());
  std::memcpy(GlobalLock(memory), text.data(), text.size());
  GlobalUnlock(memory);
  return memory;
}

STGMEDIUM GlobalMedium(HGLOBAL memory) {
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = memory;
  return medium;
}

std::string GlobalBytes(HGLOBAL memory) {
  const auto* bytes = static_cast<const char*>(GlobalLock(memory));
  // The string takes the block's full GlobalSize, so it holds exactly the bytes that were stored.
  std::string result(bytes, GlobalSize(memory));
  GlobalUnlock(memory);
  return result;
}

class DataObjectTest : public TreeTest {
 protected:
  // A tree of three top-level nodes, the second with two children; the
  // first and the second are selected.
  TBaseLazyTree* MakeSourceTree() {
    auto* tree = MakeTree<TLazyStringTree>();
    tree->TreeOptions().SetSelectionOptions(tree->TreeOptions().SelectionOptions() +
                                            TLTSelectionOptions{TLTSelectionOption::toMultiSelect});
    tree->SetRootNodeCount(3);
    PLazyNode second = tree->FirstNode()->NextSibling;
    tree->SetChildCount(second, 2);
    tree->EnsureInitialized(second, true);
    tree->AddNodeToSelection(tree->FirstNode());
    tree->AddNodeToSelection(second);
    // Only the tree data format is offered, although a string tree would also accept the text
    // formats.
    tree->ClipboardFormats().Add("Lazy Tree Data");
    return tree;
  }
  plat::ComPtr<IDataObject> DataObjectOf(TBaseLazyTree* tree, bool forClipboard = false) {
    return plat::ComPtr<IDataObject>::Attach(new TLTDataObject(tree, forClipboard));
  }
};

TEST_F(DataObjectTest, RegistryListsTheTreeFormatsByPriority) {
  std::vector<std::string> names;
  for (const auto& entry : TreeFormatEntries()) names.push_back(entry.Description);
  // Other tests may register more; the standard seven keep their order.
  std::vector<std::string> standard;
  for (const auto& name : names) {
    if (name == "Lazy Tree Data" || name == "HTML Format" || name == "Rich Text Format Without Objects" ||
        name == "Rich Text Format" || name == "CSV" || name == "Unicode text" || name == "Plain text")
      standard.push_back(name);
  }
  // The expected order follows the priorities 50, 80, 84, 85, 90, 95 and 100, so Unicode text
  // comes before Plain text.
  EXPECT_EQ(standard, (std::vector<std::string>{"Lazy Tree Data", "HTML Format", "Rich Text Format Without Objects",
                                                "Rich Text Format", "CSV", "Unicode text", "Plain text"}));
  // "plain TEXT" matches "Plain text" through ASCII case folding, and predefined format 1 keeps
  // its system number.
  EXPECT_EQ(FormatNumber("plain TEXT"), UINT{CF_TEXT}) << "names compare without case";
  EXPECT_EQ(FormatNumber("Unicode text"), UINT{CF_UNICODETEXT});
  // Registering the same name with the system again returns the number the registry already holds.
  EXPECT_EQ(FormatNumber("Lazy Tree Data"), RegisterClipboardFormatW(L"Lazy Tree Data"));
  EXPECT_EQ(TreeDataClipboardFormat(), FormatNumber("Lazy Tree Data"));
  // Preset to 77 to show that a failed look-up leaves the out parameter unchanged.
  UINT unknown = 77;
  EXPECT_FALSE(FindTreeFormat("No such format", unknown).has_value());
  EXPECT_EQ(unknown, 77u);
}

TEST_F(DataObjectTest, RegisteringByNumberTakesTheSystemName) {
  const UINT number = RegisterClipboardFormatW(L"Tree test format by number");
  // Priority 999 places the entry last; its description comes from the system name of the number.
  RegisterTreeFormat(number, TreeClassOf<TBaseLazyTree>(), 999);
  EXPECT_EQ(FormatNumber("tree test format by number"), number);
  RegisterTreeFormat(0u, TreeClassOf<TBaseLazyTree>(), 999);  // adds nothing
  // Every entry has a non-zero number, which shows that the call with 0 added nothing.
  for (const auto& entry : TreeFormatEntries()) EXPECT_NE(entry.FormatEtc.cfFormat, 0) << entry.Description;
  // Predefined numbers get the table's names.
  RegisterTreeFormat(CF_OEMTEXT, TreeClassOf<TLazyStringTree>(), 998);
  EXPECT_EQ(FormatNumber("OEM text"), UINT{CF_OEMTEXT});
}

TEST_F(DataObjectTest, ClipboardFormatsTakeOnlyFormatsOfTheTreesClass) {
  auto* base = MakeTree<TBaseLazyTree>();
  auto* strings = MakeTree<TLazyStringTree>();
  // HTML Format is registered for string trees only, so the base tree refuses it and its list
  // stays empty.
  EXPECT_EQ(base->ClipboardFormats().Add("HTML Format"), -1);
  EXPECT_EQ(base->ClipboardFormats().Count(), 0);
  EXPECT_GE(base->ClipboardFormats().Add("Lazy Tree Data"), 0);
  EXPECT_EQ(base->ClipboardFormats().Add("Not registered"), -1);
  EXPECT_GE(strings->ClipboardFormats().Add("HTML Format"), 0);
  EXPECT_GE(strings->ClipboardFormats().Add("CSV"), 0);
  // After "CSV", the name "csv" is taken as a duplicate: the index returned is the existing one,
  // and the count stays at 2.
  EXPECT_GE(strings->ClipboardFormats().Add("csv"), 0) << "a duplicate returns the existing index";
  EXPECT_EQ(strings->ClipboardFormats().Count(), 2);

  // The offered formats follow the registry's order, not the list's.
  std::vector<FORMATETC> formats;
  // In the sorted list, CSV comes before HTML Format; the offered formats still put HTML Format
  // (80) before CSV (90).
  strings->NativeClipboardFormats(formats);
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0].cfFormat, FormatNumber("HTML Format"));
  EXPECT_EQ(formats[1].cfFormat, FormatNumber("CSV"));

  // User formats follow; an empty list offers only those.
  base->ClipboardFormats().Clear();
  base->OnGetUserClipboardFormats = [](TBaseLazyTree*, std::vector<FORMATETC>& list) {
    list.push_back(HGlobalFormat(CF_DIB));
  };
  formats.clear();
  base->NativeClipboardFormats(formats);
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0].cfFormat, CF_DIB);
}

TEST_F(DataObjectTest, QueryGetDataNamesWhatDoesNotMatch) {
  auto* tree = MakeSourceTree();
  plat::ComPtr<IDataObject> data = DataObjectOf(tree);
  FORMATETC format = HGlobalFormat(TreeDataClipboardFormat());
  EXPECT_EQ(data->QueryGetData(&format), S_OK);
  struct Case {
    const char* what;
    void (*change)(FORMATETC&);
    HRESULT expected;
  };
  // Each case changes one field of a request that matches, and expects the error code for that
  // field.
  const Case cases[] = {
      {"medium", [](FORMATETC& f) { f.tymed = TYMED_GDI; }, DV_E_TYMED},
      {"aspect", [](FORMATETC& f) { f.dwAspect = DVASPECT_ICON; }, DV_E_DVASPECT},
      {"index", [](FORMATETC& f) { f.lindex = 3; }, DV_E_LINDEX},
      {"format", [](FORMATETC& f) { f.cfFormat = CF_BITMAP; }, DV_E_FORMATETC},
  };
  for (const Case& c : cases) {
    FORMATETC changed = format;
    c.change(changed);
    EXPECT_EQ(data->QueryGetData(&changed), c.expected) << c.what;
  }
}

TEST_F(DataObjectTest, EnumeratorWalksTheAdvertisedFormats) {
  auto* tree = MakeSourceTree();
  tree->OnGetUserClipboardFormats = [](TBaseLazyTree*, std::vector<FORMATETC>& list) {
    list.push_back(HGlobalFormat(CF_DIB));
    list.push_back(HGlobalFormat(CF_TIFF));
  };
  plat::ComPtr<IDataObject> data = DataObjectOf(tree);
  plat::ComPtr<IEnumFORMATETC> none;
  // Asking for settable formats gives OLE_S_USEREG and leaves the out pointer null.
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, none.put()), OLE_S_USEREG);
  EXPECT_FALSE(none);

  plat::ComPtr<IEnumFORMATETC> formats;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.put()), S_OK);
  FORMATETC got[5]{};
  ULONG fetched = 0;
  // The order is the tree's format first, then the event's formats in the order they were added:
  // tree data, DIB, TIFF.
  EXPECT_EQ(formats->Next(1, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0].cfFormat, TreeDataClipboardFormat());
  plat::ComPtr<IEnumFORMATETC> clone;
  // The clone is taken at position 1, after the tree data format.
  ASSERT_EQ(formats->Clone(clone.put()), S_OK);
  // From position 1, only two formats remain, so skipping 5 fails and the position stays at 1; the
  // next Next then still returns DIB and TIFF.
  EXPECT_EQ(formats->Skip(5), S_FALSE) << "past the end: the index stays";
  EXPECT_EQ(formats->Next(5, got, &fetched), S_FALSE) << "fewer than asked";
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].cfFormat, CF_DIB);
  EXPECT_EQ(got[1].cfFormat, CF_TIFF);
  EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // The clone kept its own position.
  EXPECT_EQ(clone->Skip(2), S_OK);
  EXPECT_EQ(clone->Skip(1), S_FALSE);
  EXPECT_EQ(clone->Reset(), S_OK);
  // After Reset, all three formats come back, with TIFF third.
  EXPECT_EQ(clone->Next(3, got, &fetched), S_OK);
  EXPECT_EQ(got[2].cfFormat, CF_TIFF);
}

TEST_F(DataObjectTest, ReferenceNamesThisProcessAndTheTree) {
  auto* tree = MakeSourceTree();
  plat::ComPtr<IDataObject> data = DataObjectOf(tree);
  FORMATETC format = HGlobalFormat(ReferenceClipboardFormat());
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  ASSERT_EQ(medium.tymed, DWORD{TYMED_HGLOBAL});
  const std::string bytes = GlobalBytes(medium.hGlobal);
  // The reference is a 32-bit process id followed by the tree's address.
  ASSERT_GE(bytes.size(), kTreeReferenceSize);
  uint32_t process = 0;
  TBaseLazyTree* named = nullptr;
  // Read with memcpy because the fields in the byte block have no guaranteed alignment.
  std::memcpy(&process, bytes.data(), 4);
  std::memcpy(&named, bytes.data() + 4, sizeof named);
  EXPECT_EQ(process, GetCurrentProcessId());
  EXPECT_EQ(named, tree);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(TreeFromDataObject(data.get()), tree);

  // Not while the tree flushes the clipboard.
  tree->DoStateChange({TLazyTreeState::tsClipboardFlushing});
  EXPECT_EQ(data->GetData(&format, &medium), E_FAIL);
  EXPECT_EQ(TreeFromDataObject(data.get()), nullptr);
  tree->DoStateChange({}, {TLazyTreeState::tsClipboardFlushing});
}

// A data object from elsewhere that answers only the reference format, with
// the bytes it was given.
class ForeignReference final : public IDataObject {
 public:
  explicit ForeignReference(std::string bytes) : bytes_(std::move(bytes)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IDataObject) return E_NOINTERFACE;
    *object = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format->cfFormat != ReferenceClipboardFormat()) return DV_E_FORMATETC;
    *medium = GlobalMedium(GlobalText(bytes_));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::string bytes_;
};

std::string ReferenceBytes(uint32_t process, const void* tree, size_t size = kTreeReferenceSize) {
  // The full-size reference is built first and then cut to `size`: 8 keeps the process id and only
  // 4 bytes of the address.
  std::string bytes(kTreeReferenceSize, '\0');
  std::memcpy(bytes.data(), &process, 4);
  std::memcpy(bytes.data() + 4, &tree, sizeof tree);
  bytes.resize(size);
  return bytes;
}

// A reference is followed only to a live tree of this process.
TEST_F(DataObjectTest, ForeignShortOrStaleReferencesFindNoTree) {
  auto* tree = MakeSourceTree();
  int local = 0;
  const uint32_t self = GetCurrentProcessId();
  ForeignReference good(ReferenceBytes(self, tree));
  EXPECT_EQ(TreeFromDataObject(&good), tree);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"other process", ReferenceBytes(self + 4, tree)},
      {"no tree at that address", ReferenceBytes(self, &local)},
      {"too short", ReferenceBytes(self, tree, 8)},
      {"empty", std::string()},
  };
  for (const Case& c : cases) {
    ForeignReference data(c.bytes);
    EXPECT_EQ(TreeFromDataObject(&data), nullptr) << c.what;
  }
}

TEST_F(DataObjectTest, SetDataStoresAndReplacesAMedium) {
  auto* tree = MakeSourceTree();
  plat::ComPtr<IDataObject> data = DataObjectOf(tree);
  const UINT custom = RegisterClipboardFormatW(L"Tree test note");
  FORMATETC format = HGlobalFormat(custom);
  // Before SetData, the custom format is neither rendered nor stored, so the request is refused.
  EXPECT_EQ(data->QueryGetData(&format), DV_E_FORMATETC);

  STGMEDIUM first = GlobalMedium(GlobalText("first"));
  // With fRelease FALSE, the object keeps its own copy, so the caller releases the first medium
  // straight away.
  ASSERT_EQ(data->SetData(&format, &first, FALSE), S_OK) << "a copy is kept";
  ReleaseStgMedium(&first);
  STGMEDIUM second = GlobalMedium(GlobalText("second"));
  // With fRelease TRUE, ownership passes to the object; the second medium must not be released
  // here.
  ASSERT_EQ(data->SetData(&format, &second, TRUE), S_OK) << "ownership passes";

  STGMEDIUM got{};
  ASSERT_EQ(data->GetData(&format, &got), S_OK);
  EXPECT_EQ(GlobalBytes(got.hGlobal), "second");
  EXPECT_EQ(got.hGlobal, second.hGlobal) << "handed out shared, not copied";
  // The object hands out its stored block itself, with pUnkForRelease set, so ReleaseStgMedium on
  // `got` only drops that reference.
  EXPECT_NE(got.pUnkForRelease, nullptr) << "the data object keeps the shared block alive";
  ReleaseStgMedium(&got);

  // Advertised once, after the tree's own format.
  plat::ComPtr<IEnumFORMATETC> formats;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.put()), S_OK);
  FORMATETC all[4]{};
  ULONG fetched = 0;
  formats->Next(4, all, &fetched);
  // Stored formats are listed once, after the tree's own format, making two in all.
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(all[1].cfFormat, custom);
}

TEST_F(DataObjectTest, ShareMediumCopiesOrSharesByMediumType) {
  STGMEDIUM in = GlobalMedium(GlobalText("abc"));
  STGMEDIUM out{};
  // A global block asked to be copied comes back as a new handle with the same bytes.
  ASSERT_EQ(ShareMedium(in, out, nullptr, true), S_OK);
  EXPECT_NE(out.hGlobal, in.hGlobal);
  EXPECT_EQ(GlobalBytes(out.hGlobal), "abc");
  ReleaseStgMedium(&out);

  STGMEDIUM gdi{TYMED_GDI, {}, nullptr};
  // GDI and null media are refused with DV_E_TYMED in the two calls checked here.
  EXPECT_EQ(ShareMedium(gdi, out, nullptr, true), DV_E_TYMED);
  STGMEDIUM unknown{TYMED_NULL, {}, nullptr};
  EXPECT_EQ(ShareMedium(unknown, out, nullptr, false), DV_E_TYMED);

  wchar_t name[] = L"C:\\some\\file.txt";
  STGMEDIUM file{TYMED_FILE, {}, nullptr};
  file.lpszFileName = name;
  // A file medium gets a new string with the same name, which the caller frees with CoTaskMemFree.
  ASSERT_EQ(ShareMedium(file, out, nullptr, false), S_OK);
  EXPECT_NE(out.lpszFileName, name);
  EXPECT_STREQ(out.lpszFileName, name);
  CoTaskMemFree(out.lpszFileName);
  ReleaseStgMedium(&in);
}

// "Lazy Tree Data" holds the selected nodes without their selected
// descendants, as node records after a 32-bit byte count; as a stream, the
// records alone.
TEST_F(DataObjectTest, TreeDataHoldsTheSelectedNodesAsRecords) {
  auto* tree = MakeSourceTree();
  // A selected child of a selected node travels with its parent only.
  tree->AddNodeToSelection(tree->FirstNode()->NextSibling->FirstChild);
  plat::TMemoryStream expected;
  tree->WriteNode(expected, tree->FirstNode());
  tree->WriteNode(expected, tree->FirstNode()->NextSibling);
  const std::string records(expected.Bytes().begin(), expected.Bytes().end());

  plat::ComPtr<IDataObject> data = DataObjectOf(tree);
  FORMATETC format = HGlobalFormat(TreeDataClipboardFormat());
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  const std::string bytes = GlobalBytes(medium.hGlobal);
  ReleaseStgMedium(&medium);
  ASSERT_GE(bytes.size(), 4u);
  uint32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  // The 32-bit prefix gives the byte count of the records that follow it.
  EXPECT_EQ(count, records.size());
  EXPECT_EQ(bytes.substr(4, count), records);

  format.tymed = TYMED_ISTREAM;
  format.cfFormat = static_cast<CLIPFORMAT>(TreeDataClipboardFormat());
  // The tree advertises HGLOBAL only; a request that allows both gets a stream.
  format.tymed = TYMED_ISTREAM | TYMED_HGLOBAL;
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  ASSERT_EQ(medium.tymed, DWORD{TYMED_ISTREAM});
  // The buffer is 16 bytes longer than the records, so extra bytes in the stream would show as a
  // mismatch once it is cut to the amount read.
  std::string streamed(records.size() + 16, '\0');
  ULONG read = 0;
  medium.pstm->Read(streamed.data(), static_cast<ULONG>(streamed.size()), &read);
  streamed.resize(read);
  EXPECT_EQ(streamed, records);
  ReleaseStgMedium(&medium);

  // Nothing selected: nothing to render.
  tree->DeselectAll();
  // With nothing selected, the tree data request fails even though the format is still advertised.
  format.tymed = TYMED_HGLOBAL;
  EXPECT_EQ(data->GetData(&format, &medium), E_FAIL);
}

TEST_F(DataObjectTest, FormatsTheTreeDoesNotRenderGoToTheEvent) {
  auto* tree = MakeTree<TLazyStringTree>();
  tree->OnGetUserClipboardFormats = [](TBaseLazyTree*, std::vector<FORMATETC>& list) {
    list.push_back(HGlobalFormat(CF_DIB));
  };
  int asked = 0;
  tree->OnRenderOLEData = [&](TBaseLazyTree*, const FORMATETC& format, STGMEDIUM& medium, bool forClipboard,
                              HRESULT& result) {
    ++asked;
    // The object was made with the default forClipboard = false, and the event receives that flag.
    EXPECT_FALSE(forClipboard);
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalText("dib");
    result = S_OK;
  };
  plat::ComPtr<IDataObject> data = DataObjectOf(tree);
  FORMATETC format = HGlobalFormat(CF_DIB);
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  EXPECT_EQ(GlobalBytes(medium.hGlobal), "dib");
  ReleaseStgMedium(&medium);
  EXPECT_EQ(asked, 1);

  tree->OnRenderOLEData = [](TBaseLazyTree*, const FORMATETC&, STGMEDIUM&, bool, HRESULT&) {
    throw std::runtime_error("render failed");
  };
  // Preset to a meaningless type to show that a failed GetData resets the medium to TYMED_NULL.
  medium.tymed = 77;
  EXPECT_EQ(data->GetData(&format, &medium), E_FAIL) << "no exception leaves GetData";
  EXPECT_EQ(medium.tymed, DWORD{TYMED_NULL});
}

// Through the real OLE clipboard the data comes back by way of the system's
// own data object, and the reference still finds the tree.
TEST_F(DataObjectTest, TheClipboardCarriesTheTreeData) {
  auto* tree = MakeSourceTree();
  // What a copy marks is what a clipboard object renders.
  PLazyNode copied = tree->FirstNode()->NextSibling->NextSibling;
  // Only the third node is marked for the clipboard, while the first two are selected; the
  // clipboard object's data holds the marked node alone.
  copied->Include(vsInClipboard);
  tree->DoStateChange({TLazyTreeState::tsCopyPending});
  plat::ComPtr<IDataObject> data = DataObjectOf(tree, true);
  ASSERT_EQ(OleSetClipboard(data.get()), S_OK);
  plat::ComPtr<IDataObject> pasted;
  // OleGetClipboard returns the system's data object, not the tree's, yet the reference still
  // leads back to the tree.
  ASSERT_EQ(OleGetClipboard(pasted.put()), S_OK);
  EXPECT_EQ(TreeFromDataObject(pasted.get()), tree);
  FORMATETC format = HGlobalFormat(TreeDataClipboardFormat());
  STGMEDIUM medium{};
  ASSERT_EQ(pasted->GetData(&format, &medium), S_OK);
  plat::TMemoryStream expected;
  tree->WriteNode(expected, copied);
  const std::string bytes = GlobalBytes(medium.hGlobal);
  ReleaseStgMedium(&medium);
  ASSERT_GE(bytes.size(), 4u);
  uint32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  ASSERT_EQ(count, expected.Bytes().size());
  EXPECT_EQ(bytes.substr(4, count), std::string(expected.Bytes().begin(), expected.Bytes().end()));
  // Both references are dropped before the clipboard is emptied, so the tree's object is released
  // when OleSetClipboard(nullptr) drops the last reference.
  pasted.reset();
  data.reset();
  EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
}

// A clipboard object that goes away ends the tree's pending copy.
TEST_F(DataObjectTest, ReleasingAClipboardObjectCancelsTheCopyMarks) {
  auto* tree = MakeSourceTree();
  tree->FirstNode()->Include(vsInClipboard);
  tree->DoStateChange({TLazyTreeState::tsCopyPending});
  // Releasing a drag's data object leaves the copy state as it was.
  DataObjectOf(tree, false).reset();
  EXPECT_TRUE(tree->HasState(TLazyTreeState::tsCopyPending)) << "a drag's object leaves the marks";
  // Releasing a clipboard object clears tsCopyPending and removes the vsInClipboard marks from the
  // nodes.
  DataObjectOf(tree, true).reset();
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsCopyPending));
  EXPECT_FALSE(tree->FirstNode()->Has(vsInClipboard));
}

}  // namespace
}  // namespace lazytree
