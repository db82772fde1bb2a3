// Stand-in for libsodium's DLL, found in a folder of its own as vcpkg's may be.
__declspec(dllexport) int stand_in_sodium(void) { return 1; }
