// The shared block of the unit-version registry: one committed page at a
// fixed place, found again by its signature words and name.
#include "platform/win/WinApi.h"

#include <cstring>

#include "storage/util/LibUnitVersioning.h"

// A linker-provided symbol at this module's own image header; its address is the module's base,
// used as the instance handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace storage {
namespace {

constexpr uint32_t kSignature1 = 0xABCDEF01;
constexpr uint32_t kSignature2 = 0x98765432;
// Each mask is xored with the process id, and the signatures are written beside them; IsOurBlock
// demands all four words, so a page holding other data is not taken.
constexpr uint32_t kProcessMask1 = 0x23456789;
constexpr uint32_t kProcessMask2 = 0x10FEDCBA;
// The bytes up to the end of the registry pointer: 288 on 64-bit. A found region smaller than this
// is not read.
constexpr size_t kBlockSize = 280 + sizeof(void*);
constexpr int kPlaces = 21;

uint32_t Word(const uint8_t* page, size_t offset) {
  uint32_t w;
  std::memcpy(&w, page + offset, 4);
  return w;
}

void SetWord(uint8_t* page, size_t offset, uint32_t w) { std::memcpy(page + offset, &w, 4); }

bool IsOurBlock(const uint8_t* page, std::string_view name, uint32_t pid) {
  // The length byte must equal the name's size before the bytes are compared, so names that differ
  // in length or in any byte never match.
  return Word(page, 0) == (pid ^ kProcessMask1) && Word(page, 4) == kSignature1 &&
         Word(page, 272) == (pid ^ kProcessMask2) && Word(page, 276) == kSignature2 && page[8] == name.size() &&
         std::memcmp(page + 9, name.data(), name.size()) == 0;
}

}  // namespace

uintptr_t ThisModuleInstance() { return reinterpret_cast<uintptr_t>(&__ImageBase); }

NamedBlock OpenNamedBlock(std::string_view name, uintptr_t top) {
  // The name's length must fit in the single length byte at offset 8.
  if (name.size() > 255) return {};
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  const uint32_t pid = GetCurrentProcessId();
  // Rounded down to 64 KB: a top of 0x7FFEFFFF gives 0x7FFE0000, and the 21 places then run down
  // to 0x7FEA0000.
  const uintptr_t highest =
      (top ? top : reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress)) & ~uintptr_t{0xFFFF};
  const uintptr_t pageMask = ~(uintptr_t{info.dwPageSize} - 1);
  for (int i = 0; i < kPlaces; ++i) {
    auto* candidate = reinterpret_cast<uint8_t*>((highest - uintptr_t(i) * 0x10000) & pageMask);
    // Succeeds only where the address is free; a place already reserved returns null and goes on
    // to the ownership checks below.
    void* got = VirtualAlloc(candidate, info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (got && got != candidate) {
      VirtualFree(got, 0, MEM_RELEASE);
      continue;
    }
    // A freshly committed page is zero-filled, so the registry pointer at 280 starts null.
    if (got) {  // ours: a new block
      SetWord(candidate, 0, pid ^ kProcessMask1);
      SetWord(candidate, 4, kSignature1);
      candidate[8] = static_cast<uint8_t>(name.size());
      std::memcpy(candidate + 9, name.data(), name.size());
      SetWord(candidate, 264, 1);
      SetWord(candidate, 272, pid ^ kProcessMask2);
      SetWord(candidate, 276, kSignature2);
      return {candidate, 1};
    }
    // Taken: our block only when it is readable, large enough and signed
    // for this process under this name.
    MEMORY_BASIC_INFORMATION region{};
    // The region is queried before any read, so a reserved, guarded or read-only page is skipped
    // rather than read.
    if (VirtualQuery(candidate, &region, sizeof region) != sizeof region) continue;
    const DWORD protect = region.Protect & 0xFF;
    if (region.State != MEM_COMMIT || region.RegionSize < kBlockSize ||
        (protect != PAGE_READWRITE && protect != PAGE_EXECUTE_READWRITE) || (region.Protect & PAGE_GUARD))
      continue;
    if (!IsOurBlock(candidate, name, pid)) continue;
    // Found again: one more user, e.g. 1 becomes 2.
    const uint32_t users = Word(candidate, 264) + 1;
    SetWord(candidate, 264, users);
    return {candidate, static_cast<int32_t>(users)};
  }
  return {};
}

int32_t CloseNamedBlock(void* page) {
  auto* block = static_cast<uint8_t*>(page);
  const uint32_t users = Word(block, 264) - 1;
  SetWord(block, 264, users);
  // The last user releases the whole reservation; earlier closes only lower the count.
  if (users == 0) VirtualFree(block, 0, MEM_RELEASE);
  return static_cast<int32_t>(users);
}

}  // namespace storage
