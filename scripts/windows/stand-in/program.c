// Stand-in for the program in the installer: a Windows executable that loads the stand-ins of
// libpsl, libsodium and Qt, and nothing else (no C runtime, no Windows DLL), so that the libraries the
// installer gathers from its imports are exactly those of the stand-ins.
int stand_in_psl(void);
int stand_in_sodium(void);
int stand_in_qt(void);
int stand_in_main(void) { return stand_in_psl() + stand_in_sodium() + stand_in_qt(); }
