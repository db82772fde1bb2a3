// Stand-in for a Qt DLL, which windeployqt deploys and the installer's own gathering leaves out.
__declspec(dllexport) int stand_in_qt(void) { return 1; }

