// Stand-in for a library that libpsl's DLL loads (ICU in vcpkg's build).
__declspec(dllexport) int stand_in_icu(void) { return 1; }

