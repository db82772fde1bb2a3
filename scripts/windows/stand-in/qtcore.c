// Stand-in for a Qt DLL, which windeployqt deploys and the installer's own gathering leaves out.
__declspec(dllexport) int stand_in_qt(void) { return 1; }

// The DLL's entry point: nothing to set up.
int stand_in_entry(void *module, unsigned long reason, void *reserved)
{
    (void)module;
    (void)reason;
    (void)reserved;
    return 1;
}
