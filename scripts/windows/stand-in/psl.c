// Stand-in for libpsl's DLL, which itself loads a library of its own (as vcpkg's loads ICU's).
int stand_in_icu(void);
__declspec(dllexport) int stand_in_psl(void) { return stand_in_icu() + 1; }

