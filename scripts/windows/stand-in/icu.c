// Stand-in for a library that libpsl's DLL loads (ICU in vcpkg's build).
__declspec(dllexport) int stand_in_icu(void) { return 1; }

// The DLL's entry point: nothing to set up.
int stand_in_entry(void *module, unsigned long reason, void *reserved)
{
    (void)module;
    (void)reason;
    (void)reserved;
    return 1;
}
