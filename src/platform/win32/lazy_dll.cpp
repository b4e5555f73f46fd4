// Loading a system DLL from System32 alone (see lazy_dll.h for why). No heap
// and no exceptions: the delay-load hook calls this from the runtime's
// helper, between a call and the function it stands for.
#include "platform/win32/lazy_dll.h"

namespace nocturo::win32 {
namespace {

// Whether LoadLibraryExW knows the LOAD_LIBRARY_SEARCH_ flags: Windows 8 and
// later, and Vista and 7 with KB2533623, which added AddDllDirectory with
// them.
bool SearchFlagsKnown() {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  return kernel && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}

// Whether the process's activation context (the manifest's dependencies)
// maps this DLL name to a side-by-side assembly: comctl32.dll, to version 6
// of the common controls. Such a name is looked up there before any folder.
bool FromSideBySideAssembly(const wchar_t* dll) {
  ACTCTX_SECTION_KEYED_DATA data{};
  data.cbSize = sizeof data;
  return FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, dll,
                                  &data) != FALSE;
}

}  // namespace

HMODULE LoadSystemDll(const wchar_t* dll) {
  static const bool searchFlagsKnown = SearchFlagsKnown();
  // The side-by-side assembly comes first, System32 after it; the DLL's own
  // imports are looked for in System32 alone too.
  if (searchFlagsKnown) return LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // An old Vista or 7: the name for the assembly (whose own imports then
  // follow the ordinary search), the full path otherwise, whose folder,
  // System32, then comes first for the DLL's own imports, and the exe's
  // folder not at all.
  if (FromSideBySideAssembly(dll)) return LoadLibraryExW(dll, nullptr, 0);
  wchar_t path[MAX_PATH];
  UINT end = GetSystemDirectoryW(path, MAX_PATH);
  if (end == 0 || end >= MAX_PATH) return nullptr;
  path[end++] = L'\\';
  for (const wchar_t* c = dll; *c; ++c) {
    if (end + 1 >= MAX_PATH) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return nullptr;
    }
    path[end++] = *c;
  }
  path[end] = L'\0';
  return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace nocturo::win32
